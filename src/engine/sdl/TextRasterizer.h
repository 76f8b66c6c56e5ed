#pragma once
#include <string>
#include <vector>

#include "engine/Renderer.h"
#include "engine/Text.h"

struct SDL_Surface;

namespace engine::sdl {

class FontLibrary;

// Turns a text item into pixels: rich-text spans, line breaks, word wrap (Chinese may break
// between any two characters), alignment and best fit, onto a transparent surface the width of
// the text box. Lines that do not fit the box's height overflow it evenly by the alignment.
class TextRasterizer {
public:
    explicit TextRasterizer(FontLibrary& fonts) : fonts_(fonts) {}

    struct Result {
        SDL_Surface* surface = nullptr;  // owned by the caller; null when nothing shows
        int top = 0;                     // surface rows above the box's top edge
        float fontScale = 1;             // what best fit settled on (1 = the asked size)
    };
    // Renders `item` into a `boxW` x `boxH` pixel box. `tagScale` converts the rich-text
    // <size=N> values (canvas units) into pixels.
    Result Render(const DrawItem& item, int boxW, int boxH, float tagScale);

    // Whether a break may come between two characters (code points) without a space.
    static bool BreaksAround(char32_t cp);

private:
    struct Piece {
        std::string text;
        int span = 0;
        bool space = false, newline = false, breakBefore = false;
        int width = 0;
    };
    struct Line {
        std::vector<int> pieces;
        int width = 0, ascent = 0, height = 0;
    };
    struct Layout {
        std::vector<Line> lines;
        int width = 0, height = 0;
    };
    std::vector<Piece> Split(const std::vector<Text::Span>& spans) const;
    Layout Lay(std::vector<Piece>& pieces, const std::vector<Text::Span>& spans, const std::vector<int>& sizes,
               const DrawItem& item, int boxW);
    FontLibrary& fonts_;
};

}  // namespace engine::sdl
