#include "core/RoundClock.h"

#include <algorithm>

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
    if (!host_.RoundRunning()) return;
    // One chain only: a restart replaces the tick in progress.
    engine::Tweens::Kill(tick_);
    tick_ = engine::Tweens::DelayedCall(1, [this] {
                tick_ = 0;
                seconds_ += 1;
                ShowTime();
                Loop();
                if (ProgressBar* bar = host_.StarBar(); bar && seconds_ >= kDrainFrom) bar->UpdateProgressBar(seconds_);
            })->id();
}

void RoundClock::Hold(bool covered)
{
    if (!tick_) return;
    engine::TweenPtr tick = engine::Tweens::Find(tick_);
    if (!tick) return;
    if (covered && tick->IsPlaying())
        tick->Pause();
    else if (!covered && !tick->IsPlaying())
        tick->Play();
}

void RoundClock::Reset()
{
    engine::Tweens::Kill(tick_);
    tick_ = 0;
    seconds_ = 0;
    if (engine::Text* text = host_.ClockText()) text->SetText("00:00");
    if (ProgressBar* bar = host_.StarBar()) bar->Init();
}

void RoundClock::Restore(int seconds)
{
    seconds_ = std::max(0, seconds);
    ShowTime();
}

void RoundClock::ShowTime()
{
    if (engine::Text* text = host_.ClockText()) text->SetText(FormatRoundTime(seconds_));
}

void RoundClock::MatchBonus()
{
    if (ProgressBar* bar = host_.StarBar(); bar && seconds_ > kDrainFrom) bar->time += kMatchBonus;
}
