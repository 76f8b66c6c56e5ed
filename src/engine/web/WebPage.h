#pragma once
#include <functional>

namespace engine::web {

// How the page's game starts.
struct WebPageOptions {
    // Runs once, right after the first frame has been drawn into the canvas.
    std::function<void()> onFirstFrame;
};

// The browser build's window: the page's canvas, drawn in software as the desktop's software path
// does and only where something changed, stepped on the browser's animation frames with the
// desktop's frame pacing. Taps and drags by touch and by mouse reach the engine's one raycast; the
// page script reports resizes and turns, page hide and show (the background and foreground
// hooks), the browser's back (the back action) and the first touch (which lets sound start).
class WebPage {
public:
    // Opens the canvas and the sound output and starts the animation-frame loop; returns at once
    // (the browser runs the loop). False when no canvas could be opened.
    static bool Start(const WebPageOptions& options);
    // The system back action (the browser's back button or gesture, Esc); none by default.
    static void SetBackAction(std::function<void()> action);
    static void RunBackAction();
    // The canvas's new size in device pixels: the game is laid out again for it.
    static void Resize(int width, int height);
    // Page hidden (false) or shown again (true).
    static void SetVisible(bool visible);
    // Runs `work` with nothing drawn while it steps frames (the driver's commands step many at
    // once, as headless); the next animation frame draws where things ended.
    static void WithoutDrawing(const std::function<void()>& work);
};

}  // namespace engine::web
