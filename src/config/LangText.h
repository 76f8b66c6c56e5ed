#pragma once
#include <string>
#include <vector>

#include "config/LocalizationData.h"
#include "engine/Component.h"
#include "engine/Text.h"

namespace TovrelGames::i18n {

// Sits on a UI text whose authored content is a translation key: on creation it puts the text of
// the current language in its place and applies the language's font and per-language settings.
class LangText : public engine::Cloneable<LangText> {
public:
    engine::Text* text = nullptr;  // set by the scene; the object's own Text when null
    std::vector<LangTextConfig> langConfigs;
    static inline std::string defaultFont;  // shared by every LangText

    // Translates and restyles the text (once, when created).
    void Awake() override;
};

}  // namespace TovrelGames::i18n
