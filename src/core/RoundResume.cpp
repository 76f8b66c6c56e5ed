/*
 * Offers a stored round once per run and sets it up again when the player accepts. Update waits
 * for the scene's canOffer hook, reads the store, checks the round and queues the pop-up; Continue
 * later reads and checks again, selects the mode and level on SceneManager, has the play screen
 * rebuild the board and then shows the loading pass. A round that fails a check is dropped from
 * the store, so it is not offered at the next start.
 */
#include "core/RoundResume.h"

#include "config/Lang.h"
#include "core/ContinuePopup.h"
#include "core/LoadingController.h"
#include "core/PlayGameController.h"
#include "core/PuzzleMatchManager.h"
#include "core/RoundStore.h"
#include "core/SceneManager.h"
#include "engine/Log.h"
#include "engine/WallClock.h"
#include "ui/BaseScene.h"
#include "ui/PopupQueue.h"

using GameMode = SceneManager::GameMode;

namespace {

bool IsDaily(const SavedRound& round)
{
    return round.mode == static_cast<int>(GameMode::Daily);
}

bool Chinese()
{
    return TovrelGames::i18n::Lang::Instance().Language() == "cn";
}

// Returns false so that Continue can log, forget the round and report failure in one return
// statement.
bool Drop(const std::string& why)
{
    engine::Log::Warning("RoundResume: the kept round cannot be continued (" + why + "); it is dropped");
    roundstore::Drop();
    return false;
}

}  // namespace

void RoundResume::Awake()
{
    instance = this;
}

void RoundResume::OnDestroy()
{
    if (instance == this) instance = nullptr;
}

std::string RoundResume::OfferText(const SavedRound& round, bool chinese)
{
    if (IsDaily(round)) {
        // The day of the year is 1-based, so one less is added to 1 January: day 102 of 2023 is 1
        // January plus 101 days, 12 April.
        engine::DateTime day = engine::DateTime::FromParts(round.dailyYear, 1, 1).AddDays(round.dailyDay - 1);
        std::string y = std::to_string(day.Year()), m = std::to_string(day.Month()), d = std::to_string(day.Day());
        // The same order of the date as the play screen's daily notice.
        if (chinese) return "继续" + y + "年" + m + "月" + d + "日的每日挑战";
        return "Continue Daily Challenge " + m + "/" + d + "/" + y;
    }
    std::string level = std::to_string(round.shownLevel);
    return chinese ? "继续第 " + level + " 关" : "Continue level " + level;
}

// Changes no game state itself, so both the offer and the later continue can ask. The play
// screen's own check runs before the mode's checks and fills in its own reason; why may be null.
bool RoundResume::CanContinue(const SavedRound& round, std::string* why) const
{
    SceneManager* game = SceneManager::instance;
    PlayGameController* play = game ? game->PlayGameController : nullptr;
    auto refuse = [why](const std::string& reason) {
        if (why) *why = reason;
        return false;
    };
    if (!game || !play) return refuse("the main scene is not running");
    if (!play->CheckRound(round, why)) return false;
    if (IsDaily(round)) {
        if (!selectDailyDay) return refuse("no daily screen to play it on");
        // Only the range is checked here, with 366 let through for leap years.
        if (round.dailyDay < 1 || round.dailyDay > 366) return refuse("day " + std::to_string(round.dailyDay));
    } else if (round.level < 1 || round.level > static_cast<int>(game->AllMapData.size())) {
        return refuse("level " + std::to_string(round.level) + " has no progress record");
    }
    return true;
}

void RoundResume::Update()
{
    if (offered_ || !canOffer || !canOffer()) return;
    // Set before the store is read, so an empty store, a refused round or an absent host also uses
    // up this run's one offer, and the store is not read every frame.
    offered_ = true;
    std::optional<SavedRound> round = roundstore::Read();
    if (!round) return;
    std::string why;
    if (!CanContinue(*round, &why)) {
        Drop(why);
        return;
    }
    BaseScene* host = PuzzleMatchManager::instance ? PuzzleMatchManager::instance->BaseScene : nullptr;
    // Without a screen to carry the pop-up the round stays stored, since only a failed check drops
    // it.
    if (!host) return;
    // The queue may open the pop-up later, so the callbacks hold their own copy of the round
    // instead of a reference to this function's local.
    PopupQueue::Request(
        PopupPath,
        [host, round = *round] {
            host->OpenPopup(
                PopupPath,
                [round](Popup* popup) {
                    if (auto* offer = dynamic_cast<ContinuePopup*>(popup))
                        offer->Fill(round, OfferText(round, Chinese()));
                },
                true);
        },
        [host] { return host->IsOpen(PopupPath); });
}

bool RoundResume::Continue()
{
    std::optional<SavedRound> round = roundstore::Read();
    if (!round) return false;
    std::string why;
    // Checked again because the game may have changed since the offer was made. Success also
    // guarantees that the scene, its play screen and, for a daily round, the selectDailyDay hook
    // are there, which the lines below use without testing.
    if (!CanContinue(*round, &why)) return Drop(why);
    if (!LoadingController::instance) return Drop("no loading screen to show the round with");
    SceneManager* game = SceneManager::instance;
    PlayGameController* play = game->PlayGameController;
    const bool daily = IsDaily(*round);

    // Selected as the level's start pop-up or the daily screen would select it.
    if (daily) {
        game->m_GameMode = GameMode::Daily;
        selectDailyDay(round->dailyYear, round->dailyDay);
    } else {
        game->m_GameMode = GameMode::Arcade;
        // Levels count from 1 and records from 0, so level 1 takes record 0; CanContinue has
        // already checked the range.
        game->CurrentMapData = game->AllMapData[static_cast<size_t>(round->level - 1)];
        if (PuzzleMatchManager* match = PuzzleMatchManager::instance) {
            match->lastSelectedLevel = round->selectedLevel;
            match->lastSelectedFakerLevel = round->fakerLevel;
        }
    }
    game->LastLevel = round->shownLevel;
    game->LastLevelForView = round->levelForView;
    if (game->MaxUserLevel < game->LastLevel) game->MaxUserLevel = game->LastLevel;
    if (leaveScreens) leaveScreens();
    // Comes after the mode and level are selected, and before the loading pass, so a board that
    // cannot be rebuilt never starts the switch to the play screen.
    if (!play->ResumeTable(*round, &why)) return Drop(why);
    LoadingController::instance->ShowLoading(LoadingController::SwitchScene::PlayGame);
    if (daily) play->showDaily(engine::DateTime::FromParts(round->dailyYear, 1, 1).AddDays(round->dailyDay - 1));
    engine::Log::Info("RoundResume: continuing " + OfferText(*round, false));
    return true;
}

void RoundResume::Decline()
{
    roundstore::Drop();
}
