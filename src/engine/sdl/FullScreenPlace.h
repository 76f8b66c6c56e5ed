#pragma once
#include <optional>

namespace engine::sdl {

// A window's place on the desktop, in window points.
struct WindowPlace {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const WindowPlace&) const = default;
};

// Remembers where the window stood before it went full screen, so that leaving full screen puts
// it back to that size and place whoever made it full (the system, or the window itself where no
// window manager can).
class FullScreenPlace {
public:
    // Notes `windowed` as the place to come back to. While already full the first place is kept,
    // so a second request cannot make the full-screen rectangle the one to return to.
    void Enter(WindowPlace windowed);
    // Forgets full screen and answers the place to go back to (nullopt when not full). A place
    // left wholly off `display` (the screen it was on is gone) comes back centred on `display`,
    // and no larger than it.
    std::optional<WindowPlace> Leave(WindowPlace display);
    // Whether the window is full screen.
    bool full() const { return m_windowed.has_value(); }

private:
    std::optional<WindowPlace> m_windowed;
};

}  // namespace engine::sdl
