#pragma once
#include <map>
#include <string>
#include <tuple>

#include "art/GlyphMask.h"

typedef struct _TTF_Font TTF_Font;

namespace art {

// The two installed font families the art is drawn with, found through fontconfig (falling back
// to their Debian paths), and text rendered from them into trimmed coverage masks.
class FontBook {
public:
    enum class Face { Cjk, LatinBold };

    // Opens SDL_ttf; fonts are opened lazily per size.
    FontBook();
    ~FontBook();
    FontBook(const FontBook&) = delete;
    FontBook& operator=(const FontBook&) = delete;

    // True when both font files were found.
    bool Ok() const { return !cjkPath_.empty() && !latinPath_.empty(); }

    // UTF-8 text at `size` pixels, thickened by `outline` pixels, trimmed to its ink.
    GlyphMask Render(Face face, const std::string& text, int size, int outline = 0);

    // The largest rendering whose ink fits in maxW x maxH (at most `maxSize` pixels).
    GlyphMask Fit(Face face, const std::string& text, float maxW, float maxH, int outline = 0, int maxSize = 400);

private:
    TTF_Font* Font(Face face, int size, int outline);

    std::string cjkPath_, latinPath_;
    std::map<std::tuple<int, int, int>, TTF_Font*> fonts_;
};

}  // namespace art
