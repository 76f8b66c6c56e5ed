/*
 * Counts the round in whole seconds with a timer that starts its successor through Loop. The count
 * itself lives in the play controller; each tick adds one, shows it and, from second 120, updates
 * the star bar.
 */
#include "core/RoundClock.h"

#include "core/PlayGameController.h"
#include "core/ProgressBar.h"
#include "core/RoundTime.h"
#include "engine/Text.h"
#include "engine/Tween.h"

namespace {

// The star bar starts draining at two minutes; matches after it earn bonus seconds.
constexpr int kDrainFrom = 120;
constexpr int kMatchBonus = 5;

}  // namespace

void RoundClock::Loop()
{
    if (play_.CurrentStatus != PlayGameController::GameStatus::Normal) return;
    // One chain only: a restart replaces the tick in progress.
    engine::Tweens::Kill(tick_);
    tick_ = engine::Tweens::DelayedCall(1, [this] {
                // Cleared before Loop is called, so that its Kill is not aimed at the timer whose
                // callback is still running.
                tick_ = 0;
                play_.CurrentTime += 1;
                ShowTime();
                Loop();
                if (play_.CurrentTime >= kDrainFrom && play_.progressBar)
                    play_.progressBar->UpdateProgressBar(play_.CurrentTime);
            })->id();
}

void RoundClock::Hold(bool covered)
{
    if (!tick_) return;
    engine::TweenPtr tick = engine::Tweens::Find(tick_);
    if (!tick) return;
    // Called every frame, so it acts only when the timer's state differs from the one wanted.
    if (covered && tick->IsPlaying())
        tick->Pause();
    else if (!covered && !tick->IsPlaying())
        tick->Play();
}

void RoundClock::Reset()
{
    engine::Tweens::Kill(tick_);
    tick_ = 0;
    play_.CurrentTime = 0;
    if (play_.Time) play_.Time->SetText("00:00");
    if (play_.progressBar) play_.progressBar->Init();
}

void RoundClock::ShowTime()
{
    if (play_.Time) play_.Time->SetText(FormatRoundTime(play_.CurrentTime));
}

void RoundClock::MatchBonus()
{
    // Strictly past the mark: a match at second 120 earns nothing, one at 121 earns five.
    if (play_.CurrentTime > kDrainFrom && play_.progressBar) play_.progressBar->time += kMatchBonus;
}
