// The ad configuration the ad manager keeps in the preferences ("ADManagerConfig"), read as the
// manager reads it at start.
#include "FuzzTarget.h"
#include "ads/AdManager.h"
#include "engine/Log.h"

MAHJONG_FUZZ_TARGET(ad_config)
{
    static const bool quiet = (engine::Log::SetEcho(false), true);
    (void)quiet;
    const auto config = TovrelGames::ad::AdManager::ParseSavedConfig(fuzzing::Text(data, size));
    if (!config) return;
    const auto again = TovrelGames::ad::AdManager::ParseSavedConfig(config->ToJson().dump());
    FUZZ_CHECK(again && again->ToJson() == config->ToJson());
}
