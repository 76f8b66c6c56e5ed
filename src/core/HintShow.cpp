#include "core/HintShow.h"

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Tween.h"

namespace {

// One breath of the pulse that tells a hint from a selection, and how much it swells.
constexpr float kPulseSeconds = 0.45f, kPulseGrowth = 1.1f;
// Idle seconds before the button starts its animation, and before it is reset again.
constexpr float kIdleAnimate = 10, kIdleReset = 15;

}  // namespace

void HintShow::Show()
{
    auto hint = host_.Board().FindHint(curShowHint_);
    if (!hint) return;
    isAnimHightlight_ = true;
    Parts parts = host_.HintParts();
    Frame(parts.frame1, hint->chosen);
    Frame(parts.frame2, hint->partner);
    // The pair stays pointed at until the next tap, however long the player looks for it.
    Pulse();
}

void HintShow::Pulse()
{
    if (!isAnimHightlight_) return;
    hintTween_ = 0;
    Parts parts = host_.HintParts();
    const float scale = host_.BoardScale();
    for (engine::GameObject* frame : {parts.frame1, parts.frame2}) {
        if (!frame) continue;
        engine::Tweens::KillTarget(frame);
        frame->SetLocalScale(scale);
        const int id = engine::Tweens::Scale(frame, scale * kPulseGrowth, kPulseSeconds)
                           ->SetEase(engine::Ease::InOutSine)
                           .SetLoops(-1, engine::LoopType::Yoyo)
                           .id();
        if (!hintTween_) hintTween_ = id;
    }
}

void HintShow::Frame(engine::GameObject* frame, int id)
{
    if (!frame) return;
    if (engine::GameObject* tile = host_.TileObject(id)) frame->SetPosition(tile->position());
    if (auto* image = frame->GetComponent<engine::Image>()) {
        int face = host_.Board().Card(id).CardIndex;
        const auto& sprites = host_.Faces();
        if (face >= 0 && static_cast<size_t>(face) < sprites.size()) image->SetSprite(sprites[face]);
    }
    frame->SetActive(true);
    frame->SetAsLastSibling();
}

void HintShow::Off()
{
    Parts parts = host_.HintParts();
    for (engine::GameObject* frame : {parts.frame1, parts.frame2}) {
        if (!frame) continue;
        engine::Tweens::KillTarget(frame);
        frame->SetLocalScale(host_.BoardScale());
        frame->SetActive(false);
    }
    isAnimHightlight_ = false;
    ResetAnim();
}

void HintShow::Cancel()
{
    if (isAnimHightlight_) Off();
}

void HintShow::Reset(int walk)
{
    hintTween_ = 0;
    curShowHint_ = walk;
    isAnimHightlight_ = false;
    Parts parts = host_.HintParts();
    for (engine::GameObject* frame : {parts.frame1, parts.frame2})
        if (frame) frame->SetActive(false);
}

void HintShow::SettleCancelled()
{
    hintTween_ = 0;
    Pulse();
}

void HintShow::RecordRest()
{
    Parts parts = host_.HintParts();
    if (!parts.button || restKnown_) return;
    rest_ = parts.button->localPosition();
    restKnown_ = true;
}

void HintShow::ResetAnim()
{
    Parts parts = host_.HintParts();
    if (parts.animator) parts.animator->Play("Idle");
    if (parts.button) {
        if (auto* image = parts.button->GetComponent<engine::Image>()) image->color = engine::Color::White();
        // The idle animation moves the button; it comes back to its own row, not the pause button's,
        // because this screen keeps the pause button in the top bar.
        if (restKnown_) parts.button->SetLocalPosition(rest_);
        parts.button->SetLocalScale(1);
    }
    timeCheckHint_ = 0;
}

void HintShow::Tick(float dt)
{
    if (!host_.RoundRunning()) return;
    timeCheckHint_ += dt;
    Parts parts = host_.HintParts();
    if (host_.TipsHidden()) {
        // Hidden while it played: the button comes back to rest at once.
        if (parts.animator && parts.animator->currentState() == "Hint") ResetAnim();
        return;
    }
    if (timeCheckHint_ > kIdleReset) {
        ResetAnim();
    } else if (timeCheckHint_ > kIdleAnimate && parts.animator && parts.animator->currentState() != "Hint") {
        parts.animator->Play("Hint");
    }
    // A board left alone sleeps until the pulse is due, or until it ends.
    const float next = timeCheckHint_ < kIdleAnimate ? kIdleAnimate : kIdleReset;
    engine::Engine::RequestFrameIn(next - timeCheckHint_ + 0.001);
}
