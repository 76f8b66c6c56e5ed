#pragma once
#include <SDL.h>

#include <optional>

#include "engine/Engine.h"
#include "engine/sdl/Letterbox.h"

namespace engine::sdl {

// What SDL's mouse and finger events mean to the engine's one raycast, the same in the desktop
// window and the browser's canvas: the left button (down, moves while held, up) as pointer 0,
// each finger as pointer 1 + its id, at the game's screen pixels (the renderer's output less the
// letterbox's offset). Mouse events SDL makes up from touches are dropped: the fingers come too.
// The mouse wheel is a scroll at the mouse, in notches as the system gives them (its "natural"
// direction kept, as the player set it).
class PointerEvents {
public:
    // The pointer input `e` means, or nullopt for any other event. `mouseDown` holds whether the
    // left button is down (updated here); `pixelsPerPoint` turns the window's points, which mouse
    // events use, into output pixels.
    static std::optional<PointerInput> From(const SDL_Event& e, SDL_Renderer* renderer, const Viewport& viewport,
                                            float pixelsPerPoint, bool& mouseDown);
};

}  // namespace engine::sdl
