/*
 * Turns one text item into an ARGB8888 surface. Split cuts the spans into pieces that are not cut
 * further, Lay measures them and gathers them into lines, and Render blits the glyph runs of those
 * lines. Splitting does not depend on font size, so it runs once, while Lay runs again for each
 * size best fit tries. Lay writes widths into the pieces and drawing reads them, so pieces, sizes
 * and layout must come from the same pass.
 */
#include "engine/sdl/TextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/sdl/FontLibrary.h"

namespace engine::sdl {

namespace {

constexpr int kMaxSurfaceSide = 4096;

// Decodes one UTF-8 code point at `i`, advancing it; malformed bytes decode as themselves.
char32_t NextCodePoint(const std::string& s, size_t& i)
{
    unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    // A sequence cut off by the string's end is read as one byte, so the loop below stays inside
    // the string. A whole one such as C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
    if (i + extra >= s.size()) extra = 0;
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += 1 + extra;
    return cp;
}

// Punctuation that must not start a line, and openers that must not end one.
bool NoBreakBefore(char32_t cp)
{
    static const std::u32string set = U"，。！？、；：）》」』】〉,.!?;:)]}%";
    return set.find(cp) != std::u32string::npos;
}
bool NoBreakAfter(char32_t cp)
{
    static const std::u32string set = U"（《「『【〈([{";
    return set.find(cp) != std::u32string::npos;
}

SDL_Color ToSdl(Color c)
{
    // 0.5 gives 128; without the clamp a value above 1 would wrap in the Uint8.
    auto ch = [](float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

}  // namespace

bool TextRasterizer::BreaksAround(char32_t cp)
{
    return (cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFFEF) ||
           cp >= 0x20000;
}

std::vector<TextRasterizer::Piece> TextRasterizer::Split(const std::vector<Text::Span>& spans) const
{
    std::vector<Piece> out;
    bool breakable = true;  // a break may come before the next piece
    char32_t last = 0;
    for (size_t s = 0; s < spans.size(); ++s) {
        const std::string& t = spans[s].text;
        for (size_t i = 0; i < t.size();) {
            size_t begin = i;
            char32_t cp = NextCodePoint(t, i);
            std::string ch = t.substr(begin, i - begin);
            if (cp == '\r') continue;
            if (cp == '\n') {
                out.push_back({"", int(s), false, true, true, 0});
                breakable = true;
                last = cp;
                continue;
            }
            // Spaces are pieces of their own so that Lay can drop them at line ends.
            if (cp == ' ' || cp == '\t' || cp == 0x3000) {
                if (!out.empty() && out.back().space && out.back().span == int(s))
                    out.back().text += ch;
                else
                    out.push_back({ch, int(s), true, false, true, 0});
                breakable = true;
                last = cp;
                continue;
            }
            bool cjk = BreaksAround(cp) || NoBreakBefore(cp) || NoBreakAfter(cp);
            // "ab，中c" becomes "ab，", "中" and "c": the comma may not start a line and joins the
            // word, while a break is allowed on both sides of "中". In "a(b" the only break is
            // before the bracket, which holds on to what follows it.
            bool canBreak = (breakable || (cjk && !NoBreakAfter(last)) || BreaksAround(last)) && !NoBreakBefore(cp) &&
                            !NoBreakAfter(last);
            Piece* prev = out.empty() ? nullptr : &out.back();
            if (!canBreak && prev && !prev->space && !prev->newline && prev->span == int(s)) {
                prev->text += ch;  // the word goes on
            } else {
                // A change of span also starts a piece, since its font may differ. `breakBefore`
                // is then false unless a break is allowed there, so Lay does not wrap in the
                // middle of a word coloured halfway.
                out.push_back({ch, int(s), false, false, canBreak, 0});
            }
            breakable = false;
            last = cp;
        }
    }
    return out;
}

TextRasterizer::Layout TextRasterizer::Lay(std::vector<Piece>& pieces, const std::vector<Text::Span>& spans,
                                           const std::vector<int>& sizes, const DrawItem& item, int boxW)
{
    Layout layout;
    Line line;
    auto metrics = [&](int span, int& ascent, int& skip) {
        TTF_Font* font = fonts_.Get(item.font, sizes[span], spans[span].bold);
        ascent = font ? TTF_FontAscent(font) : sizes[span];
        skip = font ? TTF_FontLineSkip(font) : sizes[span];
    };
    auto finish = [&](int emptySpan) {
        // Trailing spaces must leave the width too, or centred and right-aligned lines would sit
        // too far left.
        while (!line.pieces.empty() && pieces[line.pieces.back()].space) {
            line.width -= pieces[line.pieces.back()].width;
            line.pieces.pop_back();
        }
        int ascent = 0, skip = 0;
        // A blank line has no piece to take its height from, so the span where the line ended
        // gives it.
        if (line.pieces.empty()) {
            metrics(emptySpan, ascent, skip);
            line.ascent = ascent;
            line.height = skip;
        }
        for (int p : line.pieces) {
            metrics(pieces[p].span, ascent, skip);
            line.ascent = std::max(line.ascent, ascent);
            line.height = std::max(line.height, skip);
        }
        // Spacing scales the step to the next line but not the ascent, so the baseline keeps its
        // distance from the line's top.
        line.height = std::max(1, int(std::lround(line.height * std::max(0.1f, item.lineSpacing))));
        layout.width = std::max(layout.width, line.width);
        layout.height += line.height;
        layout.lines.push_back(std::move(line));
        line = Line{};
    };
    for (size_t i = 0; i < pieces.size(); ++i) {
        Piece& p = pieces[i];
        if (p.newline) {
            finish(p.span);
            continue;
        }
        TTF_Font* font = fonts_.Get(item.font, sizes[p.span], spans[p.span].bold);
        int w = 0, h = 0;
        if (font) TTF_SizeUTF8(font, p.text.c_str(), &w, &h);
        p.width = w;
        if (p.space && line.pieces.empty() && !layout.lines.empty()) continue;  // no leading space on wrapped lines
        // A piece wider than the box is not cut but put on a line already started for it, so
        // `layout.width` can exceed `boxW`; Render checks for that.
        if (!p.space && p.breakBefore && !line.pieces.empty() && line.width + w > boxW) finish(p.span);
        line.pieces.push_back(int(i));
        line.width += w;
    }
    // A final newline still adds its blank line, and text without pieces gets one line. `spans`
    // must not be empty, as span 0 gives that line its height.
    if (!line.pieces.empty() || layout.lines.empty() || (!pieces.empty() && pieces.back().newline))
        finish(pieces.empty() ? 0 : pieces.back().span);
    return layout;
}

TextRasterizer::Result TextRasterizer::Render(const DrawItem& item, int boxW, int boxH, float tagScale)
{
    Result result;
    if (boxW <= 0 || boxH <= 0 || item.text.empty()) return result;
    boxW = std::min(boxW, kMaxSurfaceSide);
    boxH = std::min(boxH, kMaxSurfaceSide);
    // Alpha stays out of the pixels because TextCache reuses one rendering for all fades.
    Color base{item.color.r, item.color.g, item.color.b, 1};
    std::vector<Text::Span> spans;
    if (item.richText) {
        // Sizes without a tag come back negative: they follow the item's size.
        spans = Text::ParseRich(item.text, -1, base, item.bold);
    } else {
        spans.push_back({item.text, -1, base, item.bold});
    }
    if (spans.empty()) return result;
    std::vector<Piece> pieces = Split(spans);

    float scale = 1;
    float floor = item.bestFit ? std::max(1.0f, std::min(item.minFontSize, item.fontSize)) : item.fontSize;
    std::vector<int> sizes(spans.size());
    Layout layout;
    for (;;) {
        for (size_t s = 0; s < spans.size(); ++s) {
            float px = spans[s].size < 0 ? item.fontSize : spans[s].size * tagScale;
            sizes[s] = std::max(1, int(std::lround(px * scale)));
        }
        layout = Lay(pieces, spans, sizes, item, boxW);
        bool fits = layout.height <= boxH && layout.width <= boxW;
        // Each step down is 6% of the current size, at least 1 pixel. Asked 40 with a minimum of
        // 36, it tries 40, then 37.6 (drawn at 38); the next, 35.3, is below the floor, so 37.6
        // stays even if it does not fit.
        float next = item.fontSize * scale - std::max(1.0f, item.fontSize * scale * 0.06f);
        if (!item.bestFit || fits || next < floor || item.fontSize <= 0) break;
        scale = next / item.fontSize;
    }
    result.fontScale = scale;

    int surfH = std::min(kMaxSurfaceSide, std::max(boxH, layout.height));
    int row = int(item.alignment) / 3;  // 0 upper, 1 middle, 2 lower
    int col = int(item.alignment) % 3;  // 0 left, 1 centre, 2 right
    int overflow = surfH - boxH;
    result.top = row == 0 ? 0 : row == 1 ? overflow / 2 : overflow;
    int y = row == 0 ? 0 : row == 1 ? (surfH - layout.height) / 2 : surfH - layout.height;

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, boxW, surfH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return result;
    SDL_FillRect(surface, nullptr, 0);
    bool drew = false;
    for (const Line& line : layout.lines) {
        // Negative for a centred or right-aligned line wider than the box; the blit clips what
        // falls outside.
        int x = col == 0 ? 0 : col == 1 ? (boxW - line.width) / 2 : boxW - line.width;
        for (size_t k = 0; k < line.pieces.size();) {
            int span = pieces[line.pieces[k]].span;
            std::string run;
            int runW = 0;
            while (k < line.pieces.size() && pieces[line.pieces[k]].span == span) {
                run += pieces[line.pieces[k]].text;
                runW += pieces[line.pieces[k]].width;
                ++k;
            }
            TTF_Font* font = fonts_.Get(item.font, sizes[span], spans[span].bold);
            if (!font || run.empty()) {
                x += runW;
                continue;
            }
            if (SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, run.c_str(), ToSdl(spans[span].color))) {
                // Glyph pixels are copied with their alpha onto the transparent surface. Blending
                // here would already multiply the colour by alpha, and drawing the text would do
                // so again, darkening soft edges.
                SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_NONE);
                // Runs of different sizes share a baseline: in a line of ascent 40, a font of
                // ascent 25 starts 15 rows lower.
                SDL_Rect dst{x, y + line.ascent - TTF_FontAscent(font), glyphs->w, glyphs->h};
                SDL_BlitSurface(glyphs, nullptr, surface, &dst);
                SDL_FreeSurface(glyphs);
                drew = true;
            }
            x += runW;
        }
        y += line.height;
    }
    // With no surface returned, TextCache stores an empty entry and does not render the text again
    // while it is kept.
    if (!drew) {
        SDL_FreeSurface(surface);
        return result;
    }
    result.surface = surface;
    return result;
}

}  // namespace engine::sdl
