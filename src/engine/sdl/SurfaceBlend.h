#pragma once
#include <SDL.h>

namespace engine::sdl {

// Copies `src` (ARGB8888) onto `dst` (ARGB8888) with its top-left corner at (x, y), blending
// by source alpha ("over"), tinted by (r, g, b) and faded by `a` like SDL's colour and alpha mods,
// inside `clip` (null: the whole destination). Software frames draw their many unscaled
// picture copies through this instead of SDL's generic blitter: fully transparent pixels are
// skipped and fully opaque ones copied.
// `opaque`: every source pixel has alpha 255, so untinted rows are plain copies.
void BlendCopy(const SDL_Surface* src, SDL_Surface* dst, int x, int y, const SDL_Rect* clip, Uint8 r, Uint8 g, Uint8 b,
               Uint8 a, bool opaque = false);

// Resamples the whole of `src` onto the whole of `dst` (both 32-bit pixels), each channel weighed
// between the four nearest source pixels, as SDL's linear stretch does, without blending; a
// picture drawn larger or smaller than its file is made this way once per size.
void ScaleLinear(const SDL_Surface* src, SDL_Surface* dst);

// Whether every pixel of `s` (ARGB8888) is fully opaque.
bool AllOpaque(const SDL_Surface* s);

}  // namespace engine::sdl
