#include "core/HintShow.h"

#include "core/PlayGameController.h"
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
    auto hint = play_.Board().FindHint(play_.curShowHint);
    if (!hint) return;
    play_.isAnimHightlight = true;
    Frame(play_.HightLight1, hint->chosen);
    Frame(play_.HightLight2, hint->partner);
    // The pair stays pointed at until the next tap, however long the player looks for it.
    Pulse();
}

void HintShow::Pulse()
{
    if (!play_.isAnimHightlight) return;
    play_.hintTween = 0;
    for (engine::GameObject* frame : {play_.HightLight1, play_.HightLight2}) {
        if (!frame) continue;
        engine::Tweens::KillTarget(frame);
        frame->SetLocalScale(play_.boardScale);
        const int id = engine::Tweens::Scale(frame, play_.boardScale * kPulseGrowth, kPulseSeconds)
                           ->SetEase(engine::Ease::InOutSine)
                           .SetLoops(-1, engine::LoopType::Yoyo)
                           .id();
        if (!play_.hintTween) play_.hintTween = id;
    }
}

void HintShow::Frame(engine::GameObject* frame, int id)
{
    if (!frame) return;
    if (engine::GameObject* tile =
            id >= 0 && static_cast<size_t>(id) < play_.AllCard.size() ? play_.AllCard[id] : nullptr)
        frame->SetPosition(tile->position());
    if (auto* image = frame->GetComponent<engine::Image>()) {
        int face = play_.Board().Card(id).CardIndex;
        const auto& sprites = play_.MainSpriteCard;
        if (face >= 0 && static_cast<size_t>(face) < sprites.size()) image->SetSprite(sprites[face]);
    }
    frame->SetActive(true);
    frame->SetAsLastSibling();
}

void HintShow::Off()
{
    for (engine::GameObject* frame : {play_.HightLight1, play_.HightLight2}) {
        if (!frame) continue;
        engine::Tweens::KillTarget(frame);
        frame->SetLocalScale(play_.boardScale);
        frame->SetActive(false);
    }
    play_.isAnimHightlight = false;
    ResetAnim();
}

void HintShow::RecordRest()
{
    if (!play_.HintBtn || restKnown_) return;
    rest_ = play_.HintBtn->localPosition();
    restKnown_ = true;
}

void HintShow::ResetAnim()
{
    if (play_.HintAnim) play_.HintAnim->Play("Idle");
    if (play_.HintBtn) {
        if (auto* image = play_.HintBtn->GetComponent<engine::Image>()) image->color = engine::Color::White();
        // The idle animation moves the button; it comes back to its own row, not the pause button's,
        // because this screen keeps the pause button in the top bar.
        if (restKnown_) play_.HintBtn->SetLocalPosition(rest_);
        play_.HintBtn->SetLocalScale(1);
    }
    play_.timeCheckHint = 0;
}

void HintShow::Tick(float dt)
{
    if (play_.CurrentStatus != PlayGameController::GameStatus::Normal) return;
    play_.timeCheckHint += dt;
    if (play_.timeCheckHint > kIdleReset) {
        ResetAnim();
    } else if (play_.timeCheckHint > kIdleAnimate && play_.HintAnim && play_.HintAnim->currentState() != "Hint") {
        play_.HintAnim->Play("Hint");
    }
    // A board left alone sleeps until the pulse is due, or until it ends.
    const float next = play_.timeCheckHint < kIdleAnimate ? kIdleAnimate : kIdleReset;
    engine::Engine::RequestFrameIn(next - play_.timeCheckHint + 0.001);
}
