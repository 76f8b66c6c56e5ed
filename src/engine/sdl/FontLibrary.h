#pragma once
#include <map>
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace engine::sdl {

// The fonts texts are drawn with: found through fontconfig (WenQuanYi Micro Hei for Chinese and
// Latin, DejaVu Sans when it is missing), opened once per family and resized per use.
class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The font of `family` (empty: the default) at `pixelSize`, bold or not; null when no font
    // file can be opened at all.
    TTF_Font* Get(const std::string& family, int pixelSize, bool bold);
    // The file the default family comes from ("" when none was found).
    const std::string& DefaultFile() const { return defaultFile_; }

    // The font file fontconfig picks for `family`, or "" when it offers only a substitute from
    // another family.
    static std::string FindFile(const std::string& family);

private:
    TTF_Font* Open(const std::string& family);
    std::string defaultFile_;
    std::map<std::string, TTF_Font*> fonts_;  // by family ("" = default)
};

}  // namespace engine::sdl
