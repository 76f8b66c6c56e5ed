/*
 * Draws the lives count and the wait line once at Start, then again each time Update finds that
 * the wall-clock second differs from the one last drawn.
 */
#include "progression/LivesBadge.h"

#include <nlohmann/json.hpp>

#include "config/Lang.h"
#include "core/LivesClock.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "engine/WallClock.h"

std::string LivesBadge::WaitText(int seconds)
{
    const auto& lang = TovrelGames::i18n::Lang::Instance();
    if (seconds <= 0) return lang.translate("LivesFull");
    std::string text = lang.translate("LivesNext");
    const std::string time = lives::FormatWait(seconds);
    // A translation without the {0} mark still shows the time, added at the end after a space.
    if (const auto at = text.find("{0}"); at != std::string::npos)
        text.replace(at, 3, time);
    else
        text += " " + time;
    return text;
}

void LivesBadge::Refresh()
{
    // Noted before the lives are read, so a second that turns over meanwhile still makes Update
    // redraw.
    shownSecond_ = engine::WallClock::UnixMillis() / 1000;
    const int held = lives::Refresh();
    if (count) count->SetText(std::to_string(held));
    if (wait) wait->SetText(WaitText(lives::SecondsToNext()));
}

void LivesBadge::Start()
{
    Refresh();
}

void LivesBadge::Update()
{
    if (engine::WallClock::UnixMillis() / 1000 != shownSecond_) Refresh();
}

std::string LivesBadge::DescribeJson() const
{
    return nlohmann::json{{"count", count ? count->text : ""}, {"wait", wait ? wait->text : ""}}.dump();
}

void LivesBadge::RemapReferences(const engine::CloneMap& map)
{
    count = map.Map(count);
    wait = map.Map(wait);
}
