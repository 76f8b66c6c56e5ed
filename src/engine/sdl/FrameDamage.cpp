#include "engine/sdl/FrameDamage.h"

#include <algorithm>

namespace engine::sdl {

PixelRect PixelRect::Union(const PixelRect& o) const
{
    // An empty rectangle adds nothing; without these tests the all-zero one would stretch each
    // union to the origin.
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

PixelRect PixelRect::Intersect(const PixelRect& o) const
{
    PixelRect r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    return r.empty() ? PixelRect{} : r;
}

namespace {

// Adds `r` to `rects`, merging it with any rectangle it overlaps until none overlap.
void AddMerged(std::vector<PixelRect>& rects, PixelRect r)
{
    if (r.empty()) return;
    // The search starts over after each merge because the grown rectangle may reach one already
    // passed. It ends because each merge removes an entry.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < rects.size(); ++i)
            if (rects[i].Intersects(r)) {
                r = r.Union(rects[i]);
                rects.erase(rects.begin() + long(i));
                merged = true;
                break;
            }
    }
    rects.push_back(r);
}

// For the old items [head, oldEnd) and the new ones [head, newEnd): the length of the longest
// run common to both (in order, not necessarily adjacent) from old item i and new item j on, at
// (i - head) * (newEnd - head + 1) + (j - head); empty when the table would pass the bound.
std::vector<uint16_t> CommonRuns(const std::vector<uint64_t>& before, size_t head, size_t oldEnd,
                                 const std::vector<uint64_t>& after, size_t newEnd)
{
    const size_t rows = oldEnd - head + 1, width = newEnd - head + 1;
    if (rows * width > FrameDamage::kMaxAlignCells) return {};
    std::vector<uint16_t> common(rows * width, 0);
    for (size_t i = oldEnd; i-- > head;)
        for (size_t j = newEnd; j-- > head;) {
            const size_t cell = (i - head) * width + (j - head);
            common[cell] = before[i] == after[j] ? uint16_t(common[cell + width + 1] + 1)
                                                 : std::max(common[cell + width], common[cell + 1]);
        }
    return common;
}

}  // namespace

std::vector<PixelRect> FrameDamage::Next(const std::vector<uint64_t>& hashes,
                                         const std::function<PixelRect(size_t)>& boundsOf, const PixelRect& screen)
{
    const size_t nOld = hashes_.size(), nNew = hashes.size();
    std::vector<PixelRect> bounds(nNew);
    std::vector<PixelRect> rects;
    if (!valid_ || !(screen == screen_)) {
        for (size_t i = 0; i < nNew; ++i) bounds[i] = boundsOf(i);
        rects.push_back(screen);
    } else {
        size_t head = 0;
        while (head < nOld && head < nNew && hashes_[head] == hashes[head]) bounds[head] = bounds_[head], ++head;
        size_t tail = 0;
        while (tail < nOld - head && tail < nNew - head && hashes_[nOld - 1 - tail] == hashes[nNew - 1 - tail]) {
            bounds[nNew - 1 - tail] = bounds_[nOld - 1 - tail];
            ++tail;
        }
        const size_t oldEnd = nOld - tail, newEnd = nNew - tail;
        if (oldEnd - head == newEnd - head) {
            // Same count in between: item by item.
            for (size_t i = head; i < newEnd; ++i) {
                if (hashes_[i] == hashes[i]) {
                    bounds[i] = bounds_[i];
                    continue;
                }
                bounds[i] = boundsOf(i);
                AddMerged(rects, bounds_[i].Intersect(screen));
                AddMerged(rects, bounds[i].Intersect(screen));
            }
        } else if (std::vector<uint16_t> common = CommonRuns(hashes_, head, oldEnd, hashes, newEnd); !common.empty()) {
            // Items came or went in between while others changed in place (a pulsing glow
            // before a notice that went away): the longest run of items kept in order lines the
            // two frames up, and only what is not in it is drawn again.
            const size_t width = newEnd - head + 1;
            auto at = [&](size_t i, size_t j) { return common[(i - head) * width + (j - head)]; };
            size_t i = head, j = head;
            while (i < oldEnd || j < newEnd) {
                if (i < oldEnd && j < newEnd && hashes_[i] == hashes[j]) {
                    bounds[j++] = bounds_[i++];
                } else if (j == newEnd || (i < oldEnd && at(i + 1, j) >= at(i, j + 1))) {
                    AddMerged(rects, bounds_[i++].Intersect(screen));
                } else {
                    bounds[j] = boundsOf(j);
                    AddMerged(rects, bounds[j++].Intersect(screen));
                }
            }
        } else {
            for (size_t i = head; i < oldEnd; ++i) AddMerged(rects, bounds_[i].Intersect(screen));
            for (size_t i = head; i < newEnd; ++i) {
                bounds[i] = boundsOf(i);
                AddMerged(rects, bounds[i].Intersect(screen));
            }
        }
        if (rects.size() > kMaxRects) {
            PixelRect all;
            for (const PixelRect& r : rects) all = all.Union(r);
            rects = {all};
        }
    }
    valid_ = true;
    screen_ = screen;
    hashes_ = hashes;
    bounds_ = std::move(bounds);
    return rects;
}

}  // namespace engine::sdl
