// The packed build configuration ("Configs/AppConfig") and its per-language sections.
#include "FuzzTarget.h"
#include "config/AppConfig.h"
#include "engine/Log.h"

MAHJONG_FUZZ_TARGET(app_config)
{
    // The initialiser runs once per process, on the first input; the comma expression exists only
    // to give the static a value.
    static const bool quiet = (engine::Log::SetEcho(false), true);
    (void)quiet;
    using TovrelGames::BuildTools::Config::AppConfig;
    AppConfig config;
    std::string error;
    if (!AppConfig::Parse(fuzzing::Text(data, size), config, error)) {
        FUZZ_CHECK(!error.empty());
        return;
    }
    // Results are dropped: these lookups run only so that a crash or sanitizer report can surface.
    for (const auto& event : config.trackingIOEvent) config.GetTrackingIOEvent(event);
    config.GetLocalizedConfig("cn");
    config.GetLocalizedConfig("en");
    config.GetFakeOrRealApplicationID();
}
