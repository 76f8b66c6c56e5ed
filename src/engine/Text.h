#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Renderer.h"

namespace engine {

// UTF-8 text in a UI rect with size, alignment, colour, line spacing, best fit and the rich-text
// tags <size=N>, <color=#RRGGBB[AA]>, <b> and </...> closers.
class Text : public Cloneable<Text> {
public:
    std::string text;
    float fontSize = 40;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    Color color = Color::Black();
    float lineSpacing = 1;
    bool richText = true;
    bool bestFit = false;
    float minSize = 10;
    bool bold = false;
    bool raycastTarget = false;
    std::string font;

    void SetText(const std::string& t) { text = t; }

    // A run of text with one style, after rich-text parsing.
    struct Span {
        std::string text;
        float size;
        Color color;
        bool bold;
    };
    // Splits `text` into styled spans; unknown or broken tags stay as literal text.
    static std::vector<Span> ParseRich(const std::string& text, float baseSize, Color baseColor, bool baseBold);
    // The text without tags.
    static std::string StripTags(const std::string& text);

    // The state the driver's `inspect` shows: the text, its size and colour.
    std::string DescribeJson() const override;
};

}  // namespace engine
