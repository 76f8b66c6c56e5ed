// The language files: a text file ("Lang/<language>") when the first byte is even, else a names
// file ("Lang/name/<language>").
#include "FuzzTarget.h"
#include "config/LocalizationData.h"

MAHJONG_FUZZ_TARGET(lang)
{
    if (size == 0) return;
    const std::string text = fuzzing::Text(data + 1, size - 1);
    std::string error;
    if (data[0] % 2 == 0) {
        TovrelGames::i18n::LocalizationData texts;
        if (!TovrelGames::i18n::LocalizationData::Parse(text, texts, error)) FUZZ_CHECK(!error.empty());
    } else {
        TovrelGames::i18n::LangNames names;
        if (!TovrelGames::i18n::LangNames::Parse(text, names, error)) FUZZ_CHECK(!error.empty());
    }
}
