#pragma once
#include <map>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "config/LocalizationData.h"

namespace TovrelGames::i18n {

// Translates UI texts by key for the system language, from the packed "Lang/<language>" file;
// also holds the language's font and its list of display names. Created on first use.
class Lang {
public:
    static Lang& Instance();
    // Drops the shared instance so that the next Instance() loads again (tests).
    static void Reload();

    // The text for `key` in the current language, or `key` itself when there is none.
    std::string translate(const std::string& key) const;
    // The shown text of `key` in the system language. The Chinese texts of the money, rob, wheel
    // and consent features are their own keys: a Chinese system shows them as written, and the
    // English file holds their twins.
    static std::string Text(const std::string& key) { return Instance().translate(key); }
    // A calendar day in the one date form of the system language ("12/28/2026", "2026年12月28日");
    // the month-first form when the language file has none or a broken one.
    static std::string Date(int year, int month, int day);
    // `Text(pattern)` with "{0}", "{1}"... filled in; a translated pattern that does not fit the
    // arguments (a fault of the language file) falls back to the pattern as written in the code.
    template <class... Args>
    static std::string Format(const std::string& pattern, const Args&... args)
    {
        try {
            return fmt::format(fmt::runtime(Text(pattern)), args...);
        } catch (const fmt::format_error&) {
            return fmt::format(fmt::runtime(pattern), args...);
        }
    }
    const std::string& Language() const { return _language; }
    const LangNames& GetLangNames() const { return _langNames; }

    std::string _language;
    std::map<std::string, std::string> localizedText;
    std::string Font;  // font resource of the language, "" when none
    LangNames _langNames;

private:
    void Load();
};

}  // namespace TovrelGames::i18n
