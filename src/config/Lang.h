#pragma once
#include <map>
#include <memory>
#include <string>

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
