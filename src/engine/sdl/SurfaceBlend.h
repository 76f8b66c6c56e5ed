#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace engine::sdl {

// Copies `src` (ARGB8888) onto `dst` (ARGB8888) with its top-left corner at (x, y), blending
// by source alpha ("over"), tinted by (r, g, b) and faded by `a` like SDL's colour and alpha mods,
// inside `clip` (null: the whole destination). Software frames draw their many unscaled
// picture copies through this instead of SDL's generic blitter: fully transparent pixels are
// skipped and fully opaque ones copied.
// `opaque`: every source pixel has alpha 255, so untinted rows are plain copies.
void BlendCopy(const SDL_Surface* src, SDL_Surface* dst, int x, int y, const SDL_Rect* clip, Uint8 r, Uint8 g, Uint8 b,
               Uint8 a, bool opaque = false);

// Fills `rect` of `dst` (ARGB8888) with the colour `argb`, tinted, faded and blended exactly as
// BlendCopy draws a picture of that one colour there, inside `clip` (null: the whole
// destination): a one-colour picture (the white square veils and bars are tinted from) drawn at
// any size needs no resized copy.
void BlendFill(uint32_t argb, SDL_Surface* dst, const SDL_Rect& rect, const SDL_Rect* clip, Uint8 r, Uint8 g, Uint8 b,
               Uint8 a);

// Resamples the whole of `src` onto the whole of `dst` (both 32-bit pixels), each channel weighed
// between the four nearest source pixels, as SDL's linear stretch does, without blending; a
// picture drawn larger or smaller than its file is made this way once per size.
void ScaleLinear(const SDL_Surface* src, SDL_Surface* dst);

// Whether a picture of `srcW` x `srcH` drawn at `dstW` x `dstH` is held at its own size and
// resampled only where a frame draws it (BlendScaled), rather than kept resized: drawn at least
// twice as wide and twice as tall (a soft glow spread over a screen), the resized copy would hold
// four times the file's pixels or more.
bool DrawnResampled(int srcW, int srcH, int dstW, int dstH);

// Draws `src` resampled to `to.w` x `to.h` at (`to.x`, `to.y`) of `dst`, tinted, faded and
// clipped as BlendCopy does; only the pixels inside `clip` and `dst` are resampled. The pixels
// are those ScaleLinear into a surface of that size followed by BlendCopy gives.
void BlendScaled(const SDL_Surface* src, SDL_Surface* dst, const SDL_Rect& to, const SDL_Rect* clip, Uint8 r, Uint8 g,
                 Uint8 b, Uint8 a, bool opaque = false);

// The same resampling a target row at a time, for pictures read a row at a time: target row `y`
// lies between source rows Above(y) and Above(y) + 1, the second weighing Weight(y) of 256
// (0: the row below is not needed).
class LinearRows {
public:
    LinearRows(int srcW, int srcH, int dstW, int dstH);
    int Above(int y) const { return down_[size_t(y)].at; }
    uint32_t Weight(int y) const { return down_[size_t(y)].next; }
    // Target row `y` from its source rows (`below` unread when Weight(y) is 0); `work` holds a
    // source row.
    void Row(int y, const uint32_t* above, const uint32_t* below, uint32_t* work, uint32_t* out) const;
    // Target pixels [x0, x1) of row `y` into out[0, x1 - x0), reading only the source pixels they
    // lie between; the same values Row gives there.
    void Span(int y, const uint32_t* above, const uint32_t* below, uint32_t* work, uint32_t* out, int x0, int x1) const;
    int width() const { return int(across_.size()); }

    struct Tap {
        int at;
        uint32_t next;
    };

private:
    int srcW_;
    std::vector<Tap> across_, down_;
};

// Whether every pixel of `s` (ARGB8888) is fully opaque.
bool AllOpaque(const SDL_Surface* s);

}  // namespace engine::sdl
