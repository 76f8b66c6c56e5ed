#pragma once
#include <vector>

namespace art {

// Coverage of rendered text, trimmed to its ink: w x h values in 0..1, row by row.
struct GlyphMask {
    int w = 0, h = 0;
    std::vector<float> a;
    float At(int x, int y) const { return a[size_t(y) * w + x]; }
};

}  // namespace art
