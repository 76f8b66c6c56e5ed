#include "core/LevelStart.h"

#include "core/Config.h"
#include "core/LoadingController.h"
#include "core/PlayGameController.h"
#include "core/PuzzleMatchManager.h"
#include "core/SceneManager.h"
#include "engine/Log.h"
#include "tracking/DataTrackingManager.h"
#include "ui/SoundManager.h"

namespace {
bool Refuse(std::string* why, const std::string& reason)
{
    if (why) *why = reason;
    return false;
}
}  // namespace

bool LevelStart::StartCampaignLevel(int level, std::string* why, int shown)
{
    SceneManager* game = SceneManager::instance;
    PuzzleMatchManager* match = PuzzleMatchManager::instance;
    if (!game || !match || !Config::instance || !game->PlayGameController || !game->LoadingController)
        return Refuse(why, "the main scene is not running");
    const int maxLevel = Config::instance->MaxLevel;
    if (level < 1 || level > maxLevel || level > int(game->AllMapData.size()))
        return Refuse(why,
                      "level must be between 1 and " + std::to_string(maxLevel) + ", got " + std::to_string(level));
    if (!game->PlayGameController->CanStartLevel(level, why)) return false;

    // The level button's start pop-up: the displayed level (the real one up to the layouts' end).
    match->lastSelectedFakerLevel = shown > 0 ? shown : level;
    // Its play button.
    match->lastSelectedLevel = level;
    if (SoundManager::instance) SoundManager::instance->SoundOn(SoundManager::Click);
    game->LastLevelForView = level;
    game->m_GameMode = SceneManager::GameMode::Arcade;
    game->LastLevel = level;
    if (game->MaxUserLevel < game->LastLevel) game->MaxUserLevel = game->LastLevel;
    game->CurrentMapData = game->AllMapData[size_t(level - 1)];
    game->PlayGameController->InitTable();
    game->LoadingController->ShowLoading(LoadingController::SwitchScene::PlayGame);
    engine::Log::Info("#########" + std::to_string(level));
    if (auto* tracking = TovrelGames::Tracking::DataTrackingManager::Instance())
        tracking->trackEvent("level_start", std::map<std::string, std::string>{
                                                {"level", std::to_string(match->lastSelectedFakerLevel)}});
    return true;
}
