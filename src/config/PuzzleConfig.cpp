/*
 * Fills the game's configuration record from a JSON object, the base class first and then this
 * game's own fields. An own key that is absent or null leaves its field alone, so the record's
 * initial values act as defaults.
 */
#include "config/PuzzleConfig.h"

#include "config/JsonFields.h"

using TovrelGames::Config::JsonFields;

void PuzzleConfig::ReadJson(const nlohmann::json& o)
{
    DefaultGameConfig::ReadJson(o);
    // A list that is present replaces the old one whole, even when it is empty; nothing is
    // appended.
    JsonFields::ReadArray(o, "adConfigs", adConfigs, TovrelGames::ad::AdConfig::Read);
    JsonFields::Read(o, "updateOn", updateOn);
    JsonFields::Read(o, "updateUrl", updateUrl);
    JsonFields::Read(o, "maxCanSeeLevel", maxCanSeeLevel);
    JsonFields::Read(o, "enableReenterAd", enableReenterAd);
    JsonFields::Read(o, "everyLevelADLimit", everyLevelADLimit);
    JsonFields::Read(o, "enableSplash", enableSplash);
    JsonFields::Read(o, "splashAdID", splashAdID);
    JsonFields::Read(o, "cpLevelInterval", cpLevelInterval);
    JsonFields::Read(o, "isOpenRedEnvelope", isOpenRedEnvelope);
    JsonFields::Read(o, "isOpenRob", isOpenRob);
    JsonFields::Read(o, "isOpenThroughPassCash", isOpenThroughPassCash);
    JsonFields::Read(o, "isOpenLog", isOpenLog);
    JsonFields::Read(o, "rewardADTipsCount", rewardADTipsCount);
    // [{"urls": ["a", "b"]}, {}] gives two groups, the second with no addresses.
    JsonFields::ReadArray(o, "serverURL", serverURL,
                          [](const nlohmann::json& g, ServerGroup& group) { JsonFields::Read(g, "urls", group.urls); });
    JsonFields::Read(o, "nativeId", nativeId);
    JsonFields::Read(o, "openCommentPromptLevel", openCommentPromptLevel);
    JsonFields::Read(o, "openCommentPromptPercent", openCommentPromptPercent);
    JsonFields::Read(o, "successRedPacketInterval", successRedPacketInterval);
    JsonFields::Read(o, "failedRedPacketInterval", failedRedPacketInterval);
    // A wrong type this late still throws, with the fields above already changed.
    JsonFields::Read(o, "MaxCashLimit", MaxCashLimit);
    JsonFields::Read(o, "RedTipsInterval", RedTipsInterval);
}
