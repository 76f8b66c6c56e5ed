/*
 * Finds two font files, opens them on demand and turns text into trimmed coverage masks. The
 * constructor settles the paths, Font opens and caches one handle per face, size and outline,
 * Render draws through those handles, and Fit calls Render repeatedly while it searches for a
 * size. The handles belong to the book and are closed with it.
 */
#include "art/FontBook.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace art {
namespace {

// File of the font matching a fontconfig pattern, when it is one of the expected family.
std::string Lookup(const char* pattern, const char* family, const std::string& fallback)
{
    std::string found;
    if (FcInit()) {
        FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult res;
        FcPattern* match = FcFontMatch(nullptr, pat, &res);
        FcChar8* file = nullptr;
        FcChar8* fam = nullptr;
        // Fontconfig answers with its nearest font even when the wanted one is not installed, so
        // the family name has to be checked too.
        if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            FcPatternGetString(match, FC_FAMILY, 0, &fam) == FcResultMatch &&
            std::string(reinterpret_cast<char*>(fam)).find(family) != std::string::npos) {
            // The path belongs to the matched pattern, so it is copied before that pattern is
            // destroyed.
            found = reinterpret_cast<char*>(file);
        }
        if (match) FcPatternDestroy(match);
        FcPatternDestroy(pat);
    }
    // An empty result means neither way found a file, which is what Ok() tests.
    if (found.empty() && std::filesystem::exists(fallback)) found = fallback;
    return found;
}

}  // namespace

FontBook::FontBook()
{
    if (!TTF_WasInit()) TTF_Init();
    cjkPath_ = Lookup("WenQuanYi Micro Hei", "WenQuanYi", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
    latinPath_ = Lookup("DejaVu Sans:bold", "DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    if (!Ok())
        std::fprintf(stderr, "fonts missing: wqy-microhei '%s', DejaVu Sans Bold '%s'\n", cjkPath_.c_str(),
                     latinPath_.c_str());
}

FontBook::~FontBook()
{
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
}

TTF_Font* FontBook::Font(Face face, int size, int outline)
{
    // The outline is part of the key because it is set on the handle itself; sharing one handle
    // would let a stroked rendering change the plain one.
    auto key = std::make_tuple(int(face), size, outline);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    const std::string& path = face == Face::Cjk ? cjkPath_ : latinPath_;
    TTF_Font* f = TTF_OpenFontIndex(path.c_str(), size, 0);
    if (f) {
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        if (outline > 0) TTF_SetFontOutline(f, outline);
    } else {
        std::fprintf(stderr, "cannot open %s: %s\n", path.c_str(), TTF_GetError());
    }
    // A failed open is stored as null as well, so it is reported once per key and not tried again.
    fonts_[key] = f;
    return f;
}

GlyphMask FontBook::Render(Face face, const std::string& text, int size, int outline)
{
    GlyphMask m;
    // Fit can arrive here with 0, for example from a maxH below 1.
    size = std::max(1, size);
    // SDL_ttf draws only the stroke of an outlined font: fill it with the plain glyph for a bold face.
    auto render = [&](int line) -> SDL_Surface* {
        TTF_Font* f = Font(face, size, line);
        if (!f) return nullptr;
        SDL_Surface* raw = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!raw) return nullptr;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        return s;
    };
    SDL_Surface* s = render(outline);
    SDL_Surface* plain = outline > 0 ? render(0) : nullptr;
    if (!s) {
        if (plain) SDL_FreeSurface(plain);
        return m;
    }
    auto alphaOf = [](SDL_Surface* surf, int x, int y) -> unsigned char {
        if (!surf || x < 0 || y < 0 || x >= surf->w || y >= surf->h) return 0;
        return static_cast<const unsigned char*>(surf->pixels)[size_t(y) * surf->pitch + size_t(x) * 4 + 3];
    };
    // The stroked surface extends `outline` pixels further on each side, so the plain glyph is
    // read shifted: with outline 3 its pixel (0, 0) lands on (3, 3). Reads outside either surface,
    // or from a missing plain one, count as 0.
    auto alpha = [&](int x, int y) { return std::max(alphaOf(s, x, y), alphaOf(plain, x - outline, y - outline)); };
    // The box starts inside out, so text without ink leaves x1 at -1 and the mask stays empty.
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (alpha(x, y)) {
                x0 = std::min(x0, x), y0 = std::min(y0, y);
                x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    if (x1 >= x0) {
        m.w = x1 - x0 + 1, m.h = y1 - y0 + 1;
        m.a.resize(size_t(m.w) * m.h);
        for (int y = 0; y < m.h; ++y)
            for (int x = 0; x < m.w; ++x) m.a[size_t(y) * m.w + x] = alpha(x0 + x, y0 + y) / 255.0f;
    }
    SDL_FreeSurface(s);
    if (plain) SDL_FreeSurface(plain);
    return m;
}

GlyphMask FontBook::Fit(Face face, const std::string& text, float maxW, float maxH, int outline, int maxSize)
{
    int size = std::min(maxSize, int(maxH));
    GlyphMask m = Render(face, text, size, outline);
    // Each pass scales the size by the tighter ratio of box to ink. At size 50, ink of 100 x 40 in
    // a box of 200 x 50 gives k = 1.25 and a next size of 62. An empty mask ends the search before
    // its width is divided by.
    for (int i = 0; i < 3 && m.w > 0; ++i) {
        float k = std::min(maxW / m.w, maxH / m.h);
        int next = std::min(maxSize, int(size * k));
        // Stops once the size settles or the ink fits with less than 4% to spare.
        if (next == size || (k >= 1.0f && k < 1.04f)) break;
        size = next;
        m = Render(face, text, size, outline);
    }
    // Ink does not grow exactly in step with the size, so the estimate can overshoot; single steps
    // down correct it. Below size 4 the last mask is returned even if it is still too large.
    while (m.w > maxW || m.h > maxH) {
        if (--size < 4) break;
        m = Render(face, text, size, outline);
    }
    return m;
}

}  // namespace art
