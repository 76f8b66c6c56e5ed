/*
 * Translates a scene text once as it awakes, then sets its font and the size settings of the first
 * entry that matches the language.
 */
#include "config/LangText.h"

#include "config/Lang.h"
#include "engine/GameObject.h"

namespace TovrelGames::i18n {

void LangText::Awake()
{
    if (!text) text = GetComponent<engine::Text>();
    if (!text) return;
    const Lang& lang = Lang::Instance();
    // The field is static, so the first text to awake outside "cn" with no font set yet chooses it
    // for all later ones.
    if (defaultFont.empty() && lang.Language() != "cn") defaultFont = "new";
    text->text = lang.translate(text->text);
    if (!defaultFont.empty()) text->font = defaultFont;
    for (const auto& config : langConfigs) {
        if (config.langName != lang.Language()) continue;
        text->bestFit = config.bestFit;
        if (config.fontSize != 0) text->fontSize = static_cast<float>(config.fontSize);
        if (config.height != 0 && gameObject()) {
            auto size = gameObject()->size();
            gameObject()->SetSize({size.x, static_cast<float>(config.height)});
        }
        break;
    }
}

}  // namespace TovrelGames::i18n
