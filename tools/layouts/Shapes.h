#pragma once
#include <functional>
#include <string>
#include <vector>

namespace layouts {

// An outline in shape units: u to the right, v downwards, the shape filling about [-1, 1] on
// both axes. `mirrored` shapes are left-right symmetric, so their mirror image is themselves.
struct Shape {
    std::string name;
    bool mirrored = true;
    std::function<bool(double u, double v)> inside;
};

// The outlines the generator draws boards from: geometric figures, objects, animals and letters.
const std::vector<Shape>& ShapeLibrary();

}  // namespace layouts
