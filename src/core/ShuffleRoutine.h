#pragma once
#include "core/board/Board.h"
#include "engine/Routine.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine
class BoardView;

// The shuffle: the board shrinks away, the "reShuffle" routine gives the remaining tiles new faces
// (or lays the last tiles out anew) over up to three frames, and the board grows back before taps
// are accepted again. It owns the shuffle's flags and the shrink tween.
class ShuffleRoutine {
public:
    // What the shuffle reads and touches of the round.
    class Host {
    public:
        virtual ~Host() = default;
        virtual board::Board& MutableBoard() = 0;
        // The board root that shrinks and grows (TableCard; may be null).
        virtual engine::GameObject* BoardRoot() const = 0;
        // The component the routine runs on.
        virtual engine::Component& Runner() = 0;
        virtual board::RandomRange Random() const = 0;
        // Taps on the board accepted or not (canClick).
        virtual void AcceptTaps(bool accept) = 0;
        // The shuffle button off, or back on as the settings allow.
        virtual void EnableShuffleButton(bool enable) = 0;
        // Hides the hint (OffHint), and clears the selection: faces are about to change.
        virtual void OffHint() = 0;
        virtual void ClearSelection() = 0;
        // The free-tile update with its reactions, and the reactions of `reaction` alone.
        virtual void CheckBlockPerCard() = 0;
        virtual void React(board::Board::Reaction reaction) = 0;
        // The board was left without a free pair: shuffle again (OnShuffleLose).
        virtual void ShuffleAgain() = 0;
        // Keeps the round in the preferences (the history changed).
        virtual void SaveRound() = 0;
    };

    ShuffleRoutine(Host& host, BoardView& view) : host_(host), view_(view) {}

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
    // The routine's flag, from its first step until taps are accepted again (isCheckShuffle).
    bool Running() const { return isCheckShuffle_; }
    // The id of the board's shrink tween (tweenId).
    int ShrinkTween() const { return tweenId_; }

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

    Host& host_;
    BoardView& view_;
    bool isCheckShuffle_ = false;
    int tweenId_ = 0;
    bool inProgress_ = false;
    bool routineRunning_ = false;
};
