#pragma once
#include <cstdlib>
#include <optional>
#include <string>

#include "config/Lang.h"
#include "engine/Engine.h"

namespace testsupport {

// Puts the game in one system language while it lives: the texts of this process and of game
// processes started meanwhile (through LANGUAGE, which the game reads first). The ambient language
// comes back afterwards.
class SystemLanguage {
public:
    // `language` as the platform names it ("ChineseSimplified", "English"); `locale` for child
    // processes ("zh_CN", "en_US").
    SystemLanguage(const std::string& language, const std::string& locale)
    {
        if (const char* before = std::getenv("LANGUAGE")) before_ = before;
        setenv("LANGUAGE", locale.c_str(), 1);
        engine::Application::SetSystemLanguage(language);
        TovrelGames::i18n::Lang::Reload();
    }
    ~SystemLanguage()
    {
        if (before_)
            setenv("LANGUAGE", before_->c_str(), 1);
        else
            unsetenv("LANGUAGE");
        engine::Application::SetSystemLanguage("");
        TovrelGames::i18n::Lang::Reload();
    }
    SystemLanguage(const SystemLanguage&) = delete;
    SystemLanguage& operator=(const SystemLanguage&) = delete;

    static SystemLanguage Chinese() { return {"ChineseSimplified", "zh_CN"}; }
    static SystemLanguage English() { return {"English", "en_US"}; }

private:
    std::optional<std::string> before_;
};

}  // namespace testsupport
