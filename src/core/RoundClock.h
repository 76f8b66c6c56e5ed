#pragma once

class PlayGameController;

// The round clock: a chain of one-second timers that runs while the round is Normal and nothing
// covers the board, shows the time on the clock text and drains the star bar after two minutes.
class RoundClock {
public:
    explicit RoundClock(PlayGameController& play) : play_(play) {}

    // One tick of the chain (LoopTime): nothing unless the round is Normal.
    void Loop();
    // The clock at zero ("00:00") and the star bar full (board set-up).
    void Reset();
    // Shows the current time on the clock text.
    void ShowTime();
    // After a match: five seconds of bonus for the star bar once past the two-minute mark.
    void MatchBonus();
    // Holds the running second while `covered` (a pop-up over the board), lets it run on after:
    // time the player cannot play does not count. Called every frame.
    void Hold(bool covered);

private:
    PlayGameController& play_;
    int tick_ = 0;  // the running one-second timer
};
