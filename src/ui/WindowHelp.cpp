/*
 * Windows open and close through tweens on two targets, the window's scale and, when it has a
 * CanvasGroup, the group's alpha. Both calls first kill what still runs on those targets, so the
 * latest call wins. Closing ends in a tween callback, while the date text and the type lookup are
 * returned directly. The four public helpers pass through MarkFirstUse first, even when a null
 * window then ends the call.
 */
#include "ui/WindowHelp.h"

#include <fmt/format.h>

#include <algorithm>

#include "config/Lang.h"
#include "engine/Canvas.h"
#include "engine/Event.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "engine/WallClock.h"

void WindowHelp::MarkFirstUse()
{
    if (st == 0) st = engine::WallClock::UnixMillis();
}

void WindowHelp::OpenWindow(engine::GameObject* window)
{
    MarkFirstUse();
    if (!window) {
        engine::Log::Warning("WindowHelp.OpenWindow: no window");
        return;
    }
    // A close still animating would hide the window again when it completes.
    engine::Tweens::KillTarget(window);
    if (auto* group = window->GetComponent<engine::CanvasGroup>()) {
        engine::Tweens::KillTarget(group);
        engine::Tweens::Fade(group, 1.0f, 0.1f);
    }
    // Zero scale is set before activation, so the window does not appear at its old size before
    // the tween starts.
    window->SetLocalScale(0.0f);
    window->SetActive(true);
    engine::Tweens::Scale(window, 1.0f, 0.2f)->SetEase(engine::Ease::OutBack);
}

void WindowHelp::CloseWindow(engine::GameObject* window, std::function<void()> action)
{
    MarkFirstUse();
    if (!window) {
        engine::Log::Warning("WindowHelp.CloseWindow: no window");
        return;
    }
    engine::Tweens::KillTarget(window);
    if (auto* group = window->GetComponent<engine::CanvasGroup>()) {
        engine::Tweens::KillTarget(group);
        engine::Tweens::Fade(group, 0.0f, 0.1f);
    }
    // The window may be destroyed during the 0.2 s; the weak handle then skips the hiding, but
    // action still runs.
    auto weak = window->Weak();
    engine::Tweens::Scale(window, 0.0f, 0.2f)->SetEase(engine::Ease::OutBack).OnComplete([weak, action] {
        if (auto w = weak.lock()) {
            w->SetActive(false);
            w->SetLocalScale(1.0f);
        }
        if (action) engine::GuardedCall("WindowHelp.CloseWindow", action);
    });
}

std::string WindowHelp::GetDate(int64_t timeStamp)
{
    MarkFirstUse();
    int64_t seconds = timeStamp / 1000;  // whole seconds, remainder dropped
    // Outside the calendar's years 1..9999 there is no date to show; keep to its ends.
    seconds = std::clamp<int64_t>(seconds, -62135596800LL + 86400, 253402300799LL - 86400);
    // The day kept free at each end leaves room for the local offset: 9999-12-30 23:59:59 UTC at
    // +14 h is still 9999-12-31.
    engine::DateTime local = engine::DateTime::FromUnixMillis(seconds * 1000, engine::DateTime::Kind::Utc).ToLocal();
    return TovrelGames::i18n::Lang::Date(local.Year(), local.Month(), local.Day()) +
           fmt::format(" {:02}:{:02}", local.Hour(), local.Minute());
}

const TypeRegistry::Entry* WindowHelp::GetClassByName(const std::string& typeName)
{
    MarkFirstUse();
    return TypeRegistry::Find(typeName);
}
