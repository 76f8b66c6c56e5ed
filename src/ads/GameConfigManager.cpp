/*
 * Starts analytics and then the configuration load, and hands the results on through callbacks
 * given to the loader. isLoaded rises on failure too, so it tells that waiting is over, not that a
 * configuration exists.
 */
#include "ads/GameConfigManager.h"

#include "ads/AdManager.h"
#include "config/AppConfig.h"
#include "config/ConfigManager.h"
#include "config/ServerAddress.h"
#include "tracking/DataTrackingManager.h"

using TovrelGames::BuildTools::Config::AppConfig;
using TovrelGames::Config::ConfigManager;

void GameConfigManager::Init()
{
    if (isInit) return;
    // Set before the work starts, so an Init call made from within it returns at once.
    isInit = true;
    AppConfig& app = AppConfig::Instance();
    TovrelGames::Tracking::DataTrackingManager::Instance()->Init(app);
    const std::string url = TovrelGames::Config::ServerAddress::Resolve(app.GetLocalizedConfig().configURL);
    ConfigManager<PuzzleConfig>::Instance().Init(
        this, url,
        [this](std::shared_ptr<PuzzleConfig> config) {
            // Comes before isLoaded, so code that waits for the flag finds the ad setup already
            // started.
            TovrelGames::ad::AdManager::Instance()->InitAd(config->adConfigs, config);
            isLoaded = true;
        },
        [this] { isLoaded = true; }, nullptr,
        [](std::shared_ptr<PuzzleConfig> config) {
            isOpenRedEnvelope = config->isOpenRedEnvelope;
            isOpenRob = config->isOpenRob;
        });
}

std::shared_ptr<PuzzleConfig> GameConfigManager::GetConfig() const
{
    return ConfigManager<PuzzleConfig>::Instance().GetConfig();
}
