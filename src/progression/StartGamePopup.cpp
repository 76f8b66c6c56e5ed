/*
 * Prepares a level's start pop-up, launches the round and hands out the level's reward box after a
 * video. Two level numbers run through it: the one the player sees, kept in
 * lastSelectedFakerLevel, keys stars, best time, box and tracking, while numLevel is the level
 * really played and selects the progress record. LoadLevelData has to run first, since the play
 * and box buttons rely on what it stores. The play button makes all its checks before changing any
 * game state, so a refused start leaves the pop-up open and the previous selection intact.
 */
#include "progression/StartGamePopup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "config/Lang.h"
#include "core/LoadingController.h"
#include "core/PlayGameController.h"
#include "core/PuzzleMatchManager.h"
#include "core/SceneManager.h"
#include "core/StarsSystem.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "progression/GetRewardPopup.h"
#include "tracking/DataTrackingManager.h"
#include "ui/BaseScene.h"
#include "ui/PuzzleADManager.h"
#include "ui/SoundManager.h"

namespace {
void Click()
{
    if (SoundManager::instance) SoundManager::instance->SoundOn(SoundManager::Click);
}
}  // namespace

std::string StartGamePopup::FormatBestTime(float seconds)
{
    // Negative or broken stored times read as none.
    if (!(seconds > 0)) seconds = 0;
    // Minutes and seconds are both taken from the whole seconds: 125.7 becomes 125, then 2 and 5,
    // shown as "02 : 05".
    const double whole = std::floor(static_cast<double>(seconds));
    // Capped while still a double, so a huge time can't overflow the int and the field stays two
    // digits wide: 7265 seconds hold 121 minutes and show 99.
    const int minutes = static_cast<int>(std::min(99.0, std::floor(whole / 60)));
    const int rest = static_cast<int>(std::fmod(whole, 60.0));
    char text[16];
    std::snprintf(text, sizeof text, "%02d : %02d", minutes, rest);
    return text;
}

void StartGamePopup::LoadLevelData(int levelNum, bool isFaker)
{
    // Holds the shown number even for an ordinary level; the box reward and the level_start event
    // read it later.
    if (PuzzleMatchManager::instance) PuzzleMatchManager::instance->lastSelectedFakerLevel = levelNum;
    numLevel = isFaker ? PuzzleMatchManager::RealLevelOfFaker(levelNum) : levelNum;

    if (levelText) levelText->text = TovrelGames::i18n::Lang::Format("第 {0} 关", levelNum);

    // Stars and best time are kept under the number the player sees, as on the map's button: a
    // faker level's are its own, not those of the real level it plays. A won level without
    // stars shows none here.
    const int stars = engine::Preferences::GetInt(StarsSystem::LevelKeyPrefix + std::to_string(levelNum), 0);
    engine::Image* starImages[] = {star1Image, star2Image, star3Image};
    // A stored 2 lights the first two images; 0 or a value outside 1 to 3 lights none.
    for (int i = 0; i < 3; ++i)
        if (starImages[i]) starImages[i]->gameObject()->SetActive(stars >= 1 && stars <= 3 && i < stars);

    const bool boxOpened = engine::Preferences::GetInt(BoxOpenedKeyPrefix + std::to_string(levelNum), 0) != 0;
    // The stored mark decides whether the box can be tapped, so a box opened on an earlier visit
    // stays closed to a second reward.
    canClickBox = !boxOpened;
    if (boxAnim) {
        if (boxOpened)
            boxAnim->SetAnimationToEnd(BoxOpenClip);
        else
            boxAnim->SetAnimation(BoxIdleClip, -1);
    }

    const float best = engine::Preferences::GetFloat(LevelTimeKeyPrefix + std::to_string(levelNum), 0);
    // A level never cleared has no best time to show (00 : 00 would read as a record).
    if (Time) Time->text = best > 0 ? FormatBestTime(best) : kNoBestTime;
}

void StartGamePopup::OnPlayButtonPressed()
{
    PuzzleMatchManager* match = PuzzleMatchManager::instance;
    SceneManager* game = SceneManager::instance;
    // All four are used below without further checks.
    if (!match || !game || !game->PlayGameController || !game->LoadingController) {
        engine::Log::Warning("StartGamePopup: the main scene is not running; the round cannot start");
        return;
    }
    // A level without a record or a readable layout stays on the pop-up: starting it would
    // show a broken board (the play screen says why).
    if (numLevel < 1 || numLevel > static_cast<int>(game->AllMapData.size())) {
        engine::Log::Error("StartGamePopup: level " + std::to_string(numLevel) + " has no progress record");
        return;
    }
    if (!game->PlayGameController->CanStartLevel(numLevel, nullptr)) return;

    match->lastSelectedLevel = numLevel;
    Click();
    game->LastLevelForView = numLevel;
    game->m_GameMode = SceneManager::GameMode::Arcade;
    game->LastLevel = numLevel;
    // Only ever raised here: starting level 12 with a maximum of 10 makes it 12, replaying level 5
    // leaves it alone.
    if (game->MaxUserLevel < game->LastLevel) game->MaxUserLevel = game->LastLevel;
    // Levels count from 1 and records from 0, so level 1 takes record 0; the range check above
    // keeps the index valid. The record is set before InitTable so that it is current when the
    // table is built.
    game->CurrentMapData = game->AllMapData[static_cast<size_t>(numLevel - 1)];
    game->PlayGameController->InitTable();
    game->LoadingController->ShowLoading(LoadingController::SwitchScene::PlayGame);
    engine::Log::Info("#########" + std::to_string(numLevel));
    // Reports the number the player saw, whereas the log line above has the level really played.
    if (auto* tracking = TovrelGames::Tracking::DataTrackingManager::Instance())
        tracking->trackEvent("level_start", std::map<std::string, std::string>{
                                                {"level", std::to_string(match->lastSelectedFakerLevel)}});
    SetPurchasableBoostersData();
    Close();
}

void StartGamePopup::SetPurchasableBoostersData()
{
    // A missing key counts as 0 boosters, so the callback then receives false.
    if (showFirstBoosterCount) showFirstBoosterCount(engine::Preferences::GetInt("num_boosters_0", 0) > 0);
}

void StartGamePopup::OnCloseButtonPressed()
{
    Click();
    Close();
}

void StartGamePopup::OnGetRewardAdPressed()
{
    if (!canClickBox) return;
    Click();
    PuzzleADManager* ads = PuzzleADManager::Instance();
    // Nothing has been marked yet, so the box can still be tapped later.
    if (!ads) return;
    // The video ends at some later time; a weak pointer lets the callback find out whether the
    // pop-up still exists without keeping it alive.
    std::weak_ptr<engine::Component> self = weak_from_this();
    ads->ShowRewardVideo(RewardVideoKey, [self] {
        auto alive = std::dynamic_pointer_cast<StartGamePopup>(self.lock());
        // The pop-up may have been closed while the video played.
        if (!alive || alive->closing()) return;
        PuzzleMatchManager* match = PuzzleMatchManager::instance;
        ::BaseScene* host = match ? match->BaseScene : nullptr;
        // canClickBox is tested again because several taps can each start a request before the
        // first one finishes; the first callback to get here takes the reward and the others stop.
        if (!host || !alive->canClickBox) return;
        alive->canClickBox = false;
        if (alive->boxAnim) alive->boxAnim->SetAnimation(BoxOpenClip, 1);
        // Copied into the lambda by value, so opening the reward doesn't depend on this pop-up
        // still being there.
        const int level = match->lastSelectedFakerLevel;
        host->OpenPopup(
            RewardPopupPath,
            [level](Popup* popup) {
                if (auto* reward = dynamic_cast<GetRewardPopup*>(popup)) reward->OnShow();
                // Written as the reward pop-up is set up, not when the video is requested, so an
                // unfinished video doesn't use up the box. LoadLevelData reads this key on the
                // next visit.
                engine::Preferences::SetInt(BoxOpenedKeyPrefix + std::to_string(level), 1);
            },
            true);
    });
}

void StartGamePopup::RemapReferences(const engine::CloneMap& map)
{
    // The base class maps its own references first; the lines below add just the widgets declared
    // here.
    Popup::RemapReferences(map);
    levelText = map.Map(levelText);
    star1Image = map.Map(star1Image);
    star2Image = map.Map(star2Image);
    star3Image = map.Map(star3Image);
    boxAnim = map.Map(boxAnim);
    Time = map.Map(Time);
}
