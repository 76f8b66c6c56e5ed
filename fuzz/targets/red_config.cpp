// The remote red-packet configuration document; an accepted one is stored as its Json() text, which
// must read back the same.
#include "FuzzTarget.h"
#include "rewards/RedPacketRecords.h"

MAHJONG_FUZZ_TARGET(red_config)
{
    const auto config = tovrel::RemoteConfig::Parse(fuzzing::Text(data, size));
    if (!config) return;
    FUZZ_CHECK(!config->remoteUrl.empty());
    const auto again = tovrel::RemoteConfig::Parse(config->Json());
    FUZZ_CHECK(again && again->remoteUrl == config->remoteUrl && again->getCashLimit == config->getCashLimit);
}
