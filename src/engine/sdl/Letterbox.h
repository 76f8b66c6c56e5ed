#pragma once

namespace engine::sdl {

// The part of the window the game draws into, in drawable pixels (origin top-left).
struct Viewport {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Viewport&) const = default;
};

// Window shape rules: the game keeps the shape of its portrait canvas (9:16) in any window, whole
// and centred, and fills the rest of the window with bars. A window of another shape (landscape,
// short, full screen) so shows the same layout, only smaller or larger.
class Letterbox {
public:
    static constexpr float kAspect = 9.0f / 16.0f;  // width / height

    // The centred 9:16 area of a `drawableW` x `drawableH` window, as large as fits; an empty
    // window gives an empty area.
    static Viewport Fit(int drawableW, int drawableH);
    // Screen pixels per reference-canvas unit for a `w` x `h` screen, with the canvas match that
    // the game's canvases use (height only on squat screens, width and height weighed evenly on
    // tall ones).
    static float CanvasPixelScale(int w, int h);
};

}  // namespace engine::sdl
