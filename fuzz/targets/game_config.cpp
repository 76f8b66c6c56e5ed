// The game-configuration document, remote or packed: the group, each record with its ad networks,
// and the draw of a record by user label. Stored configurations of the ad manager are read too.
#include "FuzzTarget.h"
#include "config/GameConfigGroup.h"
#include "config/PuzzleConfig.h"
#include "engine/Log.h"

MAHJONG_FUZZ_TARGET(game_config)
{
    static const bool quiet = (engine::Log::SetEcho(false), true);
    (void)quiet;
    using Group = TovrelGames::Config::GameConfigGroup<PuzzleConfig>;
    const std::string text = fuzzing::Text(data, size);
    Group group;
    std::string error;
    if (!Group::Parse(text, group, error)) {
        FUZZ_CHECK(!error.empty());
        return;
    }
    FUZZ_CHECK(!group.configs.empty());
    for (const auto& record : group.configs) {
        FUZZ_CHECK(record != nullptr);
        for (const auto& ad : record->adConfigs) {
            ad.getInterstitialIDs();
            ad.getRewardIDs();
            // What the ad manager stores reads back.
            TovrelGames::ad::AdConfig copy;
            TovrelGames::ad::AdConfig::Read(nlohmann::json::parse(ad.ToJson().dump()), copy);
            FUZZ_CHECK(copy.ToJson() == ad.ToJson());
        }
        FUZZ_CHECK(group.GetConfigByLabel(record->getUserLabel()) != nullptr);
    }
    FUZZ_CHECK(group.GetConfigByLabel("\x01no such label") != nullptr);
}
