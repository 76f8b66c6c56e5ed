#pragma once
#include <functional>
#include <string>

namespace engine::sdl {

// How the desktop window opens.
struct WindowOptions {
    std::string title = "Mahjong Garden";
    int width = 540;  // window points; portrait by default
    int height = 960;
    bool fullscreen = false;
    bool vsync = true;
    int maxFrames = 0;  // > 0: close after this many frames (measurements, smoke runs)
    // Runs once, right after the first frame has been presented.
    std::function<void()> onFirstFrame;
};

// The desktop window: opens it, then loops (events, one engine step of the real frame time
// clamped to 0.1 s, drawing) until the window is closed or the game quits. Input goes to the
// engine as pointer, text and key events; Esc (and the Android back key) run the back action;
// F11 toggles full screen; the keys of KeyBindings press their buttons. Sound plays through
// SdlAudioDevice, silently when no device exists.
class Window {
public:
    // Runs the window; 0 after a normal close, 1 when no window could be opened.
    static int Run(const WindowOptions& options);
    // The system back action (Esc); none by default.
    static void SetBackAction(std::function<void()> action);
    // Runs the back action, if one is set (what Esc does).
    static void RunBackAction();
};

// The entry of the app: Window::Run.
inline int RunWindow(const WindowOptions& options)
{
    return Window::Run(options);
}

}  // namespace engine::sdl
