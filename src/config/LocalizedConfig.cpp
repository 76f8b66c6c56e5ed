/*
 * Copies the text fields of build configuration objects into records, one JSON key to one field.
 */
#include "config/LocalizedConfig.h"

#include "config/JsonFields.h"

namespace TovrelGames::BuildTools::Config {

using ::TovrelGames::Config::JsonFields;

void LocalizedConfig::Read(const nlohmann::json& obj, LocalizedConfig& out)
{
    // A non-null value that is not text throws, and the fields read before it keep their new
    // values.
    JsonFields::Read(obj, "lang", out.lang);
    JsonFields::Read(obj, "configURL", out.configURL);
    JsonFields::Read(obj, "logo", out.logo);
    JsonFields::Read(obj, "iosLangName", out.iosLangName);
    JsonFields::Read(obj, "applicationName", out.applicationName);
    JsonFields::Read(obj, "talkingDataKey", out.talkingDataKey);
}

void KeyValuePair::Read(const nlohmann::json& obj, KeyValuePair& out)
{
    JsonFields::Read(obj, "key", out.key);
    JsonFields::Read(obj, "value", out.value);
}

}  // namespace TovrelGames::BuildTools::Config
