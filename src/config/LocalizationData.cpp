/*
 * Turns the text of a language file or a names file into records, reporting failure by return
 * value instead of by exception. Both parsers fill a local record and move it to the caller only
 * when the whole document was read, so a failure leaves the caller's record as it was.
 */
#include "config/LocalizationData.h"

#include "config/JsonFields.h"

namespace TovrelGames::i18n {

using ::TovrelGames::Config::JsonFields;

bool LocalizationData::Parse(const std::string& text, LocalizationData& out, std::string& error)
{
    try {
        auto j = nlohmann::json::parse(text);
        LocalizationData data;
        JsonFields::Read(j, "fontPath", data.fontPath);
        JsonFields::ReadArray(j, "items", data.items, [](const nlohmann::json& o, LocalizationItem& item) {
            JsonFields::Read(o, "key", item.key);
            JsonFields::Read(o, "value", item.value);
        });
        out = std::move(data);
        return true;
    } catch (const std::exception& e) {
        // Syntax errors and wrong field types both end here.
        error = e.what();
        return false;
    }
}

bool LangNames::Parse(const std::string& text, LangNames& out, std::string& error)
{
    try {
        auto j = nlohmann::json::parse(text);
        LangNames names;
        JsonFields::Read(j, "names", names.names);
        out = std::move(names);
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

}  // namespace TovrelGames::i18n
