/*
 * Serves UI texts from one shared Lang object. Instance() builds and loads it on first use, and
 * Reload() empties the holder so that the next call reads the resources again. A key without a
 * text comes back as itself, so a missing or unparsable language file leaves the keys on show.
 */
#include "config/Lang.h"

#include "config/AppConfig.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace TovrelGames::i18n {

namespace {
std::unique_ptr<Lang>& Shared()
{
    static std::unique_ptr<Lang> lang;
    return lang;
}
}  // namespace

Lang& Lang::Instance()
{
    auto& shared = Shared();
    if (!shared) {
        shared = std::make_unique<Lang>();
        shared->Load();
    }
    return *shared;
}

void Lang::Reload()
{
    // The old object is destroyed here, so references taken from Instance() before this must not
    // be used afterwards.
    Shared().reset();
}

void Lang::Load()
{
    _language = BuildTools::Config::AppConfig::lang();
    std::string error;
    if (auto text = engine::Resources::LoadText("Lang/" + _language)) {
        LocalizationData data;
        if (LocalizationData::Parse(*text, data, error)) {
            for (const auto& item : data.items) {
                // A key twice is a data error; the first text stays.
                if (!localizedText.emplace(item.key, item.value).second)
                    engine::Log::Error("Lang: the key \"" + item.key + "\" appears twice in Lang/" + _language);
            }
            Font = data.fontPath;
        } else {
            engine::Log::Error("Lang: Lang/" + _language + " does not parse: " + error);
        }
    } else {
        engine::Log::Error("Lang: the language file Lang/" + _language + " is missing");
    }
    auto names = engine::Resources::LoadText("Lang/name/" + _language);
    // The "en" names step in only when the language's own file cannot be loaded, not when it fails
    // to parse.
    if (!names) names = engine::Resources::LoadText("Lang/name/en");
    if (names && !LangNames::Parse(*names, _langNames, error))
        engine::Log::Error("Lang: the names file does not parse: " + error);
}

std::string Lang::Date(int year, int month, int day)
{
    // Arguments are picked by index, {0} year, {1} month, {2} day, so 2026, 12, 28 gives
    // "12/28/2026".
    static const std::string fallback = "{1}/{2}/{0}";
    std::string pattern = Instance().translate("DateFormat");
    // An unchanged key means the language has no pattern.
    if (pattern == "DateFormat") pattern = fallback;
    try {
        return fmt::format(fmt::runtime(pattern), year, month, day);
    } catch (const fmt::format_error&) {
        return fmt::format(fmt::runtime(fallback), year, month, day);
    }
}

std::string Lang::translate(const std::string& key) const
{
    auto it = localizedText.find(key);
    return it == localizedText.end() ? key : it->second;
}

}  // namespace TovrelGames::i18n
