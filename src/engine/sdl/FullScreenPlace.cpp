/*
 * Keeps the desktop rectangle a window had before full screen, from the first Enter until Leave
 * hands it out and forgets it.
 */
#include "engine/sdl/FullScreenPlace.h"

#include <algorithm>

namespace engine::sdl {

void FullScreenPlace::Enter(WindowPlace windowed)
{
    if (!m_windowed) m_windowed = windowed;
}

std::optional<WindowPlace> FullScreenPlace::Leave(WindowPlace display)
{
    std::optional<WindowPlace> back = m_windowed;
    m_windowed.reset();
    if (!back || display.w <= 0 || display.h <= 0) return back;
    bool overlaps = back->x < display.x + display.w && back->x + back->w > display.x &&
                    back->y < display.y + display.h && back->y + back->h > display.y;
    if (overlaps) return back;
    // Shrinking comes before centring, so the offsets are never negative: 800 wide on a 1920-wide
    // display at x 0 lands at 560.
    back->w = std::min(back->w, display.w);
    back->h = std::min(back->h, display.h);
    back->x = display.x + (display.w - back->w) / 2;
    back->y = display.y + (display.h - back->h) / 2;
    return back;
}

}  // namespace engine::sdl
