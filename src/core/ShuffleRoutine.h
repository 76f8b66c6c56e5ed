#pragma once
#include "engine/Routine.h"

class PlayGameController;

// The shuffle: the board shrinks away, the "reShuffle" routine gives the remaining tiles new faces
// (or lays the last tiles out anew) over up to three frames, and the board grows back before taps
// are accepted again.
class ShuffleRoutine {
public:
    explicit ShuffleRoutine(PlayGameController& play) : play_(play) {}

    // Locks the board, empties the undo history and shrinks the board; the routine starts when
    // the board has shrunk.
    void Begin();
    // A new board: no routine, no shuffle flag and the board root at full size.
    void Reset();
    // After every tween was cancelled (resume): a shuffle whose animation was cut short is
    // finished at once, so the board is never left shrunk and locked.
    void SettleCancelled();
    // Whether a shuffle is under way, from Begin until taps are accepted again.
    bool InProgress() const { return inProgress_; }

private:
    engine::Routine Run();
    // One face pass, showing every changed face.
    void Pass();
    // Whether the free tiles hold a pair, after updating them without reactions (CheckShuffle).
    bool CheckShuffle();
    // The grow-back animation, then taps on again.
    void Finish();
    // Taps on again; a board left without a free pair shuffles itself once more.
    void Unlock();

    PlayGameController& play_;
    bool inProgress_ = false;
    bool routineRunning_ = false;
};
