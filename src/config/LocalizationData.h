#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace TovrelGames::i18n {

// One translated text: the key authored in the scene and its text in one language.
struct LocalizationItem {
    std::string key;
    std::string value;
};

// A language file ("Lang/<language>"): the font to use and the translated texts.
struct LocalizationData {
    std::string fontPath;
    std::vector<LocalizationItem> items;

    // Reads the document; false with `error` when it is not of this form.
    static bool Parse(const std::string& text, LocalizationData& out, std::string& error);
};

// The names file ("Lang/name/<language>"): a list of display names (the marquee's players).
struct LangNames {
    std::vector<std::string> names;

    static bool Parse(const std::string& text, LangNames& out, std::string& error);
};

// Per-language settings of one text component.
struct LangTextConfig {
    std::string langName;
    bool bestFit = false;
    int fontSize = 0;  // 0 keeps the authored size
    int height = 0;    // 0 keeps the authored height
};

}  // namespace TovrelGames::i18n
