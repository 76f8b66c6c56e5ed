/*
 * Finds font files by family name and keeps one open font per requested family. Get looks in that
 * map first, opens the font on a miss, and falls back to the default file picked by the
 * constructor. Size and style are set on the shared font at each request, so a later Get for the
 * same family changes the font an earlier caller still holds.
 */
#include "engine/sdl/FontLibrary.h"

#include <SDL_ttf.h>
#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cctype>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace engine::sdl {

namespace {

std::string Lower(std::string s)
{
    // tolower is undefined for negative values other than EOF, so bytes above 127 go through
    // unsigned char.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// Families tried, in order, when a text asks for none.
const char* const kDefaultFamilies[] = {"WenQuanYi Micro Hei", "DejaVu Sans"};

// Font libraries alive; the last one gone lets fontconfig free its configuration.
int liveLibraries = 0;

}  // namespace

FontLibrary::FontLibrary()
{
    ++liveLibraries;
    if (!TTF_WasInit() && TTF_Init() != 0) Log::Error(std::string("SDL_ttf: ") + TTF_GetError());
    for (const char* family : kDefaultFamilies) {
        defaultFile_ = FindFile(family);
        if (!defaultFile_.empty()) break;
    }
    if (defaultFile_.empty()) Log::Error("No font found for texts (install fonts-wqy-microhei or fonts-dejavu-core)");
}

FontLibrary::~FontLibrary()
{
    for (auto& [family, font] : fonts_)
        if (font) TTF_CloseFont(font);
#ifndef __EMSCRIPTEN__
    if (--liveLibraries == 0) FcFini();
#endif
}

std::string FontLibrary::FindFile(const std::string& family)
{
#ifdef __EMSCRIPTEN__
    // The browser has no font lookup: every family is the bundled font, cut down by the build to
    // the characters the game's texts use.
    (void)family;
    return Resources::FindFile("Fonts/Sans", {".ttf"}).value_or("");
#else
    if (!FcInit()) return "";
    std::string file;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (!pattern) return "";
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* path = nullptr;
        bool sameFamily = false;
        FcChar8* name = nullptr;
        // Fontconfig answers an unknown family with its closest substitute, so a match counts only
        // if one of its names equals the request, ignoring case. Otherwise the result stays empty
        // and the caller can fall back.
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
            if (Lower(reinterpret_cast<const char*>(name)) == Lower(family)) sameFamily = true;
        if (sameFamily && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
            file = reinterpret_cast<const char*>(path);
        // The match owns the strings behind name and path, so file must have its copy before this.
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return file;
#endif
}

TTF_Font* FontLibrary::Open(const std::string& family)
{
    std::string file = family.empty() ? defaultFile_ : FindFile(family);
    if (file.empty()) return nullptr;
    TTF_Font* font = TTF_OpenFont(file.c_str(), 24);
    if (!font) Log::Error("Cannot open the font " + file + ": " + TTF_GetError());
    return font;
}

TTF_Font* FontLibrary::Get(const std::string& family, int pixelSize, bool bold)
{
    auto it = fonts_.find(family);
    // A failed open is stored as null too, so a missing family is not looked up again at each
    // request.
    if (it == fonts_.end()) it = fonts_.emplace(family, Open(family)).first;
    TTF_Font* font = it->second;
    if (!font) return family.empty() ? nullptr : Get("", pixelSize, bold);  // unknown family: the default
    // Zero or less keeps the size set last, 24 after opening; 2000 becomes 1024.
    if (pixelSize > 0) TTF_SetFontSize(font, std::clamp(pixelSize, 1, 1024));
    int style = bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL;
    if (TTF_GetFontStyle(font) != style) TTF_SetFontStyle(font, style);
    return font;
}

}  // namespace engine::sdl
