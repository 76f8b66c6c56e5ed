#pragma once
#include "engine/Math.h"

namespace engine {
class GameObject;
}
class PlayGameController;

// The hint: the two frames over a matching pair, pulsing until the next tap, and the hint
// button's idle animation that draws the eye after ten seconds without a tap.
class HintShow {
public:
    explicit HintShow(PlayGameController& play) : play_(play) {}

    // The hint button's action (after its sound and the empty-count panel were handled).
    void Show();
    // Hides both frames and resets the button.
    void Off();
    // (Re)starts the frames' pulse while a hint is up (after a resume cancelled every tween).
    void Pulse();
    // The button still, opaque white, back at its rest position; the idle count restarts.
    void ResetAnim();
    // Counts idle time while the round runs; switches the idle animation on, then resets it.
    void Tick(float dt);
    // Remembers the button's rest position (the play screen's first activation).
    void RecordRest();

private:
    // Puts `frame` over tile `id` with the tile's face.
    void Frame(engine::GameObject* frame, int id);

    PlayGameController& play_;
    engine::Vec3 rest_{};
    bool restKnown_ = false;
};
