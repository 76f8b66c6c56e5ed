/*
 * Shows one short tip at a time on a strip that rises over the screen and fades out near the end.
 * ShowTips cancels a tip still in flight, restarts the strip from below the middle and starts two
 * tweens, one for position and one for alpha. The strip is hidden when the rise completes, or by
 * Update if no rise is active.
 */
#include "ui/BubbleManager.h"

#include "config/Lang.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace tovrel {

namespace {
constexpr float kRiseSeconds = 2.0f;
constexpr float kFadeSeconds = 0.5f;  // the last part of the rise
}  // namespace

engine::Vec2 BubbleManager::ScreenSize() const
{
    auto* canvas = gameObject() ? gameObject()->GetComponentInParent<engine::Canvas>() : nullptr;
    if (canvas) return canvas->CanvasSize();
    return {float(engine::Screen::width()), float(engine::Screen::height())};
}

void BubbleManager::Awake()
{
    // The newest manager wins and the older one's object is destroyed; the check in OnDestroy
    // keeps the old one from clearing the new instance.
    if (instance_ && instance_ != this && instance_->gameObject()) engine::GameObject::Destroy(instance_->gameObject());
    instance_ = this;
    engine::Vec2 screen = ScreenSize();
    if (gameObject() && gameObject()->hasRect()) gameObject()->SetSize({0.8f * screen.x, 0.05f * screen.y});
    Hide();
}

void BubbleManager::OnDestroy()
{
    if (tipsAnim) tipsAnim->Kill();
    if (fadeAnim_) fadeAnim_->Kill();
    if (instance_ == this) instance_ = nullptr;
}

void BubbleManager::Update()
{
    // Covers a rise that ended without its completion callback.
    if (tipsBG && tipsBG->enabled() && (!tipsAnim || !tipsAnim->IsActive())) Hide();
}

void BubbleManager::RemapReferences(const engine::CloneMap& map)
{
    tipsText = map.Map(tipsText);
    tipsBG = map.Map(tipsBG);
    fade = map.Map(fade);
}

void BubbleManager::Hide()
{
    if (tipsText && tipsText->gameObject()) tipsText->gameObject()->SetActive(false);
    if (tipsBG) tipsBG->SetEnabled(false);
}

void BubbleManager::ShowTips(const std::string& tips)
{
    if (!tipsBG || !tipsText) return;
    if (tipsAnim && tipsAnim->IsActive()) {
        tipsAnim->Rewind();
        tipsAnim->Kill();
    }
    // An old fade left running would keep lowering the alpha of the new tip.
    if (fadeAnim_ && fadeAnim_->IsActive()) fadeAnim_->Kill();
    engine::Vec2 screen = ScreenSize();
    int height = int(screen.y);
    engine::GameObject* strip = tipsBG->gameObject();
    // Integer division: a height of 1334 starts the strip at -266 and ends it at 333.
    strip->SetLocalPosition({0, float(-(height / 5)), 0});
    tipsText->SetText(TovrelGames::i18n::Lang::Text(tips));
    tipsAnim = engine::Tweens::LocalMoveY(strip, float(height / 4), kRiseSeconds);
    tipsAnim->OnComplete([this] { Hide(); });
    if (fade) {
        // The previous tip's fade may have left this at 0.
        fade->alpha = 1;
        fadeAnim_ = engine::Tweens::Fade(fade, 0, kFadeSeconds);
        // The fade waits 1.5 seconds, so it ends together with the 2-second rise.
        fadeAnim_->SetDelay(kRiseSeconds - kFadeSeconds);
    }
    tipsText->gameObject()->SetActive(true);
    tipsBG->SetEnabled(true);
}

void BubbleManager::ShowNoEnoughMoney()
{
    // ShowTips passes this text through Lang::Text before showing it.
    ShowTips("金币不足");
}

}  // namespace tovrel
