#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Resources.h"

namespace engine {

struct Vertex {
    Vec2 pos;  // screen pixels, origin top-left
    Vec2 uv;   // 0..1 in the sprite
    Color color;
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// One thing to draw, in screen pixels, in draw order.
struct DrawItem {
    enum class Kind { Triangles, Text } kind = Kind::Triangles;
    std::shared_ptr<const Sprite> sprite;  // null: flat colour
    std::vector<Vertex> vertices;          // triangle list
    bool clipped = false;
    Rect clip;  // screen pixels
    // Text: the box's corners (top-left, top-right, bottom-right, bottom-left) in screen pixels.
    Vec2 box[4];
    std::string text;
    float fontSize = 0;  // pixels
    float minFontSize = 0;
    bool bestFit = false;
    bool richText = true;
    float lineSpacing = 1;
    TextAnchor alignment = TextAnchor::UpperLeft;
    Color color;
    bool bold = false;
    std::string font;  // font family hint; empty: the default
};

struct DrawList {
    int screenWidth = 0, screenHeight = 0;
    Color clearColor{0, 0, 0, 1};
    std::vector<DrawItem> items;
};

// Draws a frame. The SDL2 backend implements it; headless runs may attach none.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void Draw(const DrawList& list) = 0;
    // Draws `list` offscreen and writes a PNG; false with `error` set on failure.
    virtual bool Screenshot(const DrawList& list, const std::string& file, std::string& error) = 0;
};

}  // namespace engine
