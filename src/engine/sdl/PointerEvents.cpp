/*
 * Turns one SDL event into at most one pointer input, keeping no state but the caller's mouseDown
 * flag, which a left press sets, a release clears and motion needs set to get through.
 */
#include "engine/sdl/PointerEvents.h"

namespace engine::sdl {

std::optional<PointerInput> PointerEvents::From(const SDL_Event& e, SDL_Renderer* renderer, const Viewport& viewport,
                                                float pixelsPerPoint, bool& mouseDown)
{
    using Type = PointerInput::Type;
    // Scaling comes before the subtraction because the viewport offset is already in output
    // pixels: at 2 pixels per point and an offset of 100, mouse x 300 becomes 500.
    auto mouse = [&](Type type, int x, int y) {
        return PointerInput{
            type, {float(x) * pixelsPerPoint - float(viewport.x), float(y) * pixelsPerPoint - float(viewport.y)}, 0};
    };
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return std::nullopt;
            mouseDown = e.type == SDL_MOUSEBUTTONDOWN;
            return mouse(mouseDown ? Type::Down : Type::Up, e.button.x, e.button.y);
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown) return std::nullopt;
            return mouse(Type::Move, e.motion.x, e.motion.y);
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            Vec2 notches{e.wheel.preciseX, e.wheel.preciseY};
            if (notches == Vec2{}) return std::nullopt;
            PointerInput wheel = mouse(Type::Scroll, e.wheel.mouseX, e.wheel.mouseY);
            wheel.scroll = notches;
            return wheel;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int w = 0, h = 0;
            // Finger positions are fractions of the window, so they scale by the output size and
            // not by pixelsPerPoint: 0.5 of 1080 less an offset of 40 is 500.
            SDL_GetRendererOutputSize(renderer, &w, &h);
            const Type type = e.type == SDL_FINGERDOWN ? Type::Down : e.type == SDL_FINGERUP ? Type::Up : Type::Move;
            // The masked id plus 1 lies in 1 to 65536, so no finger takes the mouse's 0.
            return PointerInput{
                type,
                {e.tfinger.x * float(w) - float(viewport.x), e.tfinger.y * float(h) - float(viewport.y)},
                1 + int(e.tfinger.fingerId & 0xFFFF)};
        }
        default:
            return std::nullopt;
    }
}

}  // namespace engine::sdl
