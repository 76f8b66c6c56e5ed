#pragma once

namespace engine {
class Text;
}
class ProgressBar;

// The round clock: a chain of one-second timers that runs while the round is Normal and nothing
// covers the board, shows the time on the clock text and drains the star bar after two minutes.
// It owns the seconds played.
class RoundClock {
public:
    // What the clock reads of the round.
    class Host {
    public:
        virtual ~Host() = default;
        // The round is Normal: the chain goes on.
        virtual bool RoundRunning() const = 0;
        // The clock text and the star bar (either may be null).
        virtual engine::Text* ClockText() const = 0;
        virtual ProgressBar* StarBar() const = 0;
    };

    explicit RoundClock(Host& host) : host_(host) {}

    // One tick of the chain (LoopTime): nothing unless the round is Normal.
    void Loop();
    // The clock at zero ("00:00") and the star bar full (board set-up).
    void Reset();
    // The clock of a kept round at `seconds` (negative: 0), shown; the chain is not started.
    void Restore(int seconds);
    // Shows the current time on the clock text.
    void ShowTime();
    // After a match: five seconds of bonus for the star bar once past the two-minute mark.
    void MatchBonus();
    // Seconds played (CurrentTime).
    int Seconds() const { return seconds_; }
    // Holds the running second while `covered` (a pop-up over the board), lets it run on after:
    // time the player cannot play does not count. Called every frame.
    void Hold(bool covered);

private:
    Host& host_;
    int seconds_ = 0;
    int tick_ = 0;  // the running one-second timer
};
