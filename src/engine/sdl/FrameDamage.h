#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace engine::sdl {

// A rectangle of pixels, [x0, x1) x [y0, y1).
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long long area() const { return empty() ? 0 : (long long)(x1 - x0) * (y1 - y0); }
    bool Intersects(const PixelRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    PixelRect Union(const PixelRect& o) const;
    PixelRect Intersect(const PixelRect& o) const;
    bool operator==(const PixelRect&) const = default;
};

// What has to be drawn again when one frame follows another on a surface that keeps its
// pixels: the items are compared by a digest each, and the places where an item changed,
// appeared or went away (its old and its new bounds) are the damage. When items were inserted
// or removed, the longest run of equal items the two frames have in common lines them up, so an
// item that changes in every frame (a pulse) does not make the rest look changed.
class FrameDamage {
public:
    // Past this many separate rectangles they are merged into one.
    static constexpr size_t kMaxRects = 8;
    // When items came or went, the two frames are lined up through a table of this many cells
    // at most (old items by new ones between the equal leading and trailing runs); past it
    // everything in between is drawn again.
    static constexpr size_t kMaxAlignCells = size_t(1) << 18;

    // Compares the next frame (`hashes`, `boundsOf(i)` giving the bounds of its item i, asked
    // only for items that are not known from the frame before) with the one kept, keeps the next
    // one and answers the rectangles to redraw, clipped to `screen`, overlapping ones merged.
    // Everything is damaged on the first frame and after Reset.
    std::vector<PixelRect> Next(const std::vector<uint64_t>& hashes, const std::function<PixelRect(size_t)>& boundsOf,
                                const PixelRect& screen);
    // Forgets the kept frame: the next one is drawn whole.
    void Reset() { valid_ = false; }
    // The bounds of the kept frame's items.
    const std::vector<PixelRect>& bounds() const { return bounds_; }

private:
    bool valid_ = false;
    PixelRect screen_;
    std::vector<uint64_t> hashes_;
    std::vector<PixelRect> bounds_;
};

}  // namespace engine::sdl
