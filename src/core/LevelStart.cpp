/*
 * Turns a round request into a running board. One examination serves both the silent check and the
 * real start, and a refused request returns before the game state is touched. An accepted one
 * passes in a fixed order: tile style, selection of the level or day, board set-up, then the
 * loading screen that reveals it. The campaign variants wrap this with the click, the log line and
 * the tracking event.
 */
#include "core/LevelStart.h"

#include <algorithm>
#include <map>

#include "core/Config.h"
#include "core/LoadingController.h"
#include "core/PlayGameController.h"
#include "core/PuzzleMatchManager.h"
#include "core/SceneManager.h"
#include "core/TileSets.h"
#include "engine/Log.h"
#include "engine/WallClock.h"
#include "tracking/DataTrackingManager.h"
#include "ui/BubbleManager.h"
#include "ui/PlaySound.h"
#include "ui/SoundManager.h"

namespace {

const char* const kDamagedLayoutTip = "关卡数据损坏";

// Always answers false, so a caller can return it directly; a null `why` simply drops the reason.
bool Refuse(std::string* why, const std::string& reason)
{
    if (why) *why = reason;
    return false;
}

}  // namespace

namespace {

// The kind of refusal matters to Start, which shows the player a tip only for Layout.
enum class Refusal { None, Scene, Range, Layout };

// The one check of a request: what refuses it, with the reason in `why`.
Refusal Examine(const RoundRequest& request, std::string* why)
{
    SceneManager* game = SceneManager::instance;
    // Later checks use the play controller and Start uses the loading screen without testing them
    // again, so this one has to come first.
    if (!game || !game->PlayGameController || !LoadingController::instance) {
        Refuse(why, "the main scene is not running");
        return Refusal::Scene;
    }
    PlayGameController* play = game->PlayGameController;
    if (request.IsDaily()) {
        // The day number of 31 December is the length of the year: day 366 passes in 2024 and is
        // refused in 2023.
        const int days = engine::DateTime::FromParts(request.dailyYear, 12, 31).DayOfYear();
        if (request.dailyYear < 1 || request.dailyDay < 1 || request.dailyDay > days) {
            Refuse(why, "day " + std::to_string(request.dailyDay) + " of " + std::to_string(request.dailyYear) +
                            " is not a day of its year");
            return Refusal::Range;
        }
    } else {
        // A level past the records (or past Config.MaxLevel) has nothing to keep its result in.
        int maxLevel = static_cast<int>(game->AllMapData.size());
        // The smaller limit wins: with 500 records and a MaxLevel of 600, level 501 is refused.
        if (Config::instance) maxLevel = std::min(maxLevel, Config::instance->MaxLevel);
        if (request.level < 1 || request.level > maxLevel) {
            Refuse(why, "level must be between 1 and " + std::to_string(maxLevel) + ", got " +
                            std::to_string(request.level));
            return Refusal::Range;
        }
    }
    // A request without a style passes; Start fills it in from the player's choice.
    if (request.tileSet && (*request.tileSet < 0 || *request.tileSet >= tilesets::kCount)) {
        Refuse(why, "tile style " + std::to_string(*request.tileSet) + " is unknown");
        return Refusal::Range;
    }
    // A kept round is checked against its saved state, a new deal against its layout; either check
    // writes its own reason into `why`.
    if (request.saved ? !play->CheckRound(*request.saved, why) : !play->CanDeal(request, why)) return Refusal::Layout;
    return Refusal::None;
}

}  // namespace

bool LevelStart::Check(const RoundRequest& request, std::string* why)
{
    return Examine(request, why) == Refusal::None;
}

bool LevelStart::Start(const RoundRequest& request, std::string* why)
{
    // Kept locally so the log line has the reason even when the caller passed no `why`.
    std::string reason;
    Refusal refusal = Examine(request, &reason);
    if (refusal != Refusal::None) {
        // A new deal of a broken layout would show a broken board: the player is told.
        if (refusal == Refusal::Layout && !request.saved)
            if (auto* toast = tovrel::BubbleManager::Instance()) toast->ShowTips(kDamagedLayoutTip);
        engine::Log::Error("LevelStart: the round cannot start: " + reason);
        return Refuse(why, reason);
    }
    SceneManager* game = SceneManager::instance;
    RoundRequest round = request;
    // Filled in on a copy, since the request is const; the board set-up below receives the copy.
    if (!round.tileSet) round.tileSet = tilesets::StyleOf(game->GetCurrentTile());
    if (request.IsDaily()) {
        game->SelectDaily();
    } else {
        game->SelectCampaignLevel(request.level, request.ShownLevel(), request.LevelForView(), request.followsOn);
        // The win reads the map's selection to decide whether the frontier moves.
        if (PuzzleMatchManager* match = PuzzleMatchManager::instance) {
            match->lastSelectedFakerLevel = request.ShownLevel();
            match->lastSelectedLevel = request.level;
        }
    }
    game->PlayGameController->InitTable(round);
    if (request.reveal == RoundRequest::Reveal::AtOnce)
        LoadingController::instance->HideLoading(LoadingController::SwitchScene::PlayGame);
    else
        LoadingController::instance->ShowLoading(LoadingController::SwitchScene::PlayGame);
    // Days count from 1, so one is taken off: day 60 of 2024 is 1 January plus 59 days, 29
    // February.
    if (request.IsDaily())
        game->PlayGameController->showDaily(
            engine::DateTime::FromParts(request.dailyYear, 1, 1).AddDays(request.dailyDay - 1));
    // Clears any reason left in the caller's string by an earlier refusal.
    if (why) why->clear();
    return true;
}

bool LevelStart::StartCampaignLevel(int level, std::string* why, int shown)
{
    RoundRequest request = RoundRequest::Campaign(level);
    request.shownLevel = shown;
    return StartCampaignLevel(request, why);
}

bool LevelStart::StartCampaignLevel(const RoundRequest& request, std::string* why)
{
    // The pop-up's play button clicks only when it starts the round.
    if (Check(request, nullptr)) PlaySound(SoundManager::Click);
    // Start examines the request again and does the logging and the tip; a refusal leaves here
    // before the event is sent, so only started rounds are tracked.
    if (!Start(request, why)) return false;
    engine::Log::Info("#########" + std::to_string(request.level));
    if (auto* tracking = TovrelGames::Tracking::DataTrackingManager::Instance())
        tracking->trackEvent("level_start",
                             std::map<std::string, std::string>{{"level", std::to_string(request.ShownLevel())}});
    return true;
}
