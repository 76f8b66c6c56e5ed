#pragma once

namespace engine::sdl {

// The part of the window the game draws into, in drawable pixels (origin top-left).
struct Viewport {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Viewport&) const = default;
};

// Window shape rules: the game keeps a phone shape, between 9:16 (tall) and 3:4 (squat), and
// fills the rest of the window with bars.
class Letterbox {
public:
    static constexpr float kTallest = 9.0f / 16.0f;  // width / height
    static constexpr float kSquattest = 3.0f / 4.0f;

    // The centred area of a `drawableW` x `drawableH` window whose width / height stays within
    // [kTallest, kSquattest]; an empty window gives an empty area.
    static Viewport Fit(int drawableW, int drawableH);
    // Screen pixels per reference-canvas unit for a `w` x `h` screen, with the canvas match that
    // the game's canvases use (height only on squat screens, width and height weighed evenly on
    // tall ones).
    static float CanvasPixelScale(int w, int h);
};

}  // namespace engine::sdl
