#pragma once
#include "core/TileSets.h"
#include "core/board/Board.h"
#include "engine/Math.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

// The hint: the two frames over a matching pair, pulsing until the next tap, and the hint
// button's idle animation that draws the eye after ten seconds without a tap. It owns where the
// hint walk stands, whether a hint shows, its pulse and the idle count.
class HintShow {
public:
    // The scene objects of the hint (set in the scene; any may be null).
    struct Parts {
        engine::GameObject* frame1 = nullptr;  // HightLight1, over the chosen tile
        engine::GameObject* frame2 = nullptr;  // HightLight2, over its partner
        engine::GameObject* button = nullptr;  // HintBtn
        engine::Animator* animator = nullptr;  // the button's idle animation
    };
    // What the hint reads of the round.
    class Host {
    public:
        virtual ~Host() = default;
        virtual const board::Board& Board() const = 0;
        virtual Parts HintParts() const = 0;
        // The object of tile `id`, or null.
        virtual engine::GameObject* TileObject(int id) const = 0;
        // The round's face pictures.
        virtual const TileSets::SpriteList& Faces() const = 0;
        // The round is Normal: the idle count runs.
        virtual bool RoundRunning() const = 0;
        // The layer containers' scale, which the frames rest at.
        virtual float BoardScale() const = 0;
        // The player hid the in-round tips: the idle animation, a nudge towards the hint, stays off.
        virtual bool TipsHidden() const = 0;
    };

    explicit HintShow(Host& host) : host_(host) {}

    // The hint button's action (after its sound, the count and the empty-count panel were
    // handled): frames the next pair of the walk until the next tap; nothing when there is none.
    void Show();
    // Hides both frames and resets the button (OffHint).
    void Off();
    // Hides the hint, when one shows (a tap on a tile or beside the board, an undo, a redo).
    void Cancel();
    // (Re)starts the frames' pulse while a hint is up.
    void Pulse();
    // The button still, opaque white, back at its rest position; the idle count restarts.
    void ResetAnim();
    // Counts idle time while the round runs; switches the idle animation on, then resets it.
    // With the tips hidden the button stays still, and an idle board is not woken for it.
    void Tick(float dt);
    // Remembers the button's rest position (the play screen's first activation).
    void RecordRest();
    // A new board (-1: the walk starts over) or a kept one (where its walk stood); no hint shows.
    void Reset(int walk);
    // After every tween was cancelled (a resume): a hint that shows pulses again.
    void SettleCancelled();

    // Where the hint walk stands (curShowHint).
    int Walk() const { return curShowHint_; }
    // A hint shows (isAnimHightlight).
    bool Showing() const { return isAnimHightlight_; }
    // Seconds since the button was last reset (timeCheckHint).
    float IdleSeconds() const { return timeCheckHint_; }

private:
    // Puts `frame` over tile `id` with the tile's face.
    void Frame(engine::GameObject* frame, int id);

    Host& host_;
    engine::Vec3 rest_{};
    bool restKnown_ = false;
    int curShowHint_ = -1;
    bool isAnimHightlight_ = false;
    int hintTween_ = 0;
    float timeCheckHint_ = 0;
};
