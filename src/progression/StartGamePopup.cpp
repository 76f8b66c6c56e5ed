#include "progression/StartGamePopup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "config/Lang.h"
#include "core/LevelStart.h"
#include "core/PuzzleMatchManager.h"
#include "core/SceneManager.h"
#include "core/StarsSystem.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "progression/GetRewardPopup.h"
#include "tracking/DataTrackingManager.h"
#include "ui/BaseScene.h"
#include "ui/PlaySound.h"
#include "ui/PuzzleADManager.h"
#include "ui/SoundManager.h"

namespace {
}  // namespace

std::string StartGamePopup::FormatBestTime(float seconds)
{
    // Negative or broken stored times read as none.
    if (!(seconds > 0)) seconds = 0;
    const double whole = std::floor(static_cast<double>(seconds));
    const int minutes = static_cast<int>(std::min(99.0, std::floor(whole / 60)));
    const int rest = static_cast<int>(std::fmod(whole, 60.0));
    char text[16];
    std::snprintf(text, sizeof text, "%02d : %02d", minutes, rest);
    return text;
}

void StartGamePopup::LoadLevelData(int levelNum, bool isFaker)
{
    if (PuzzleMatchManager::instance) PuzzleMatchManager::instance->lastSelectedFakerLevel = levelNum;
    numLevel = isFaker ? PuzzleMatchManager::RealLevelOfFaker(levelNum) : levelNum;

    if (levelText) levelText->text = TovrelGames::i18n::Lang::Format("第 {0} 关", levelNum);

    // Stars and best time are kept under the number the player sees, as on the map's button: a
    // faker level's are its own, not those of the real level it plays. A won level without
    // stars shows none here.
    const int stars = engine::Preferences::GetInt(StarsSystem::LevelKeyPrefix + std::to_string(levelNum), 0);
    engine::Image* starImages[] = {star1Image, star2Image, star3Image};
    for (int i = 0; i < 3; ++i)
        if (starImages[i]) starImages[i]->gameObject()->SetActive(stars >= 1 && stars <= 3 && i < stars);

    const bool boxOpened = engine::Preferences::GetInt(BoxOpenedKeyPrefix + std::to_string(levelNum), 0) != 0;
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
    RoundRequest request = RoundRequest::Campaign(numLevel);
    request.shownLevel = match ? match->lastSelectedFakerLevel : 0;
    // A level the door refuses stays on the pop-up: starting it would show a broken board (the
    // door says why).
    if (!LevelStart::Check(request, nullptr)) {
        LevelStart::Start(request);
        return;
    }
    PlaySound(SoundManager::Click);
    LevelStart::Start(request);
    engine::Log::Info("#########" + std::to_string(numLevel));
    if (auto* tracking = TovrelGames::Tracking::DataTrackingManager::Instance())
        tracking->trackEvent("level_start",
                             std::map<std::string, std::string>{{"level", std::to_string(request.ShownLevel())}});
    SetPurchasableBoostersData();
    Close();
}

void StartGamePopup::SetPurchasableBoostersData()
{
    if (showFirstBoosterCount) showFirstBoosterCount(engine::Preferences::GetInt("num_boosters_0", 0) > 0);
}

void StartGamePopup::OnCloseButtonPressed()
{
    PlaySound(SoundManager::Click);
    Close();
}

void StartGamePopup::OnGetRewardAdPressed()
{
    if (!canClickBox) return;
    PlaySound(SoundManager::Click);
    PuzzleADManager* ads = PuzzleADManager::Instance();
    if (!ads) return;
    std::weak_ptr<engine::Component> self = weak_from_this();
    ads->ShowRewardVideo(RewardVideoKey, [self] {
        auto alive = std::dynamic_pointer_cast<StartGamePopup>(self.lock());
        // The pop-up may have been closed while the video played.
        if (!alive || alive->closing()) return;
        PuzzleMatchManager* match = PuzzleMatchManager::instance;
        ::BaseScene* host = match ? match->BaseScene : nullptr;
        if (!host || !alive->canClickBox) return;
        alive->canClickBox = false;
        if (alive->boxAnim) alive->boxAnim->SetAnimation(BoxOpenClip, 1);
        const int level = match->lastSelectedFakerLevel;
        host->OpenPopup(
            RewardPopupPath,
            [level](Popup* popup) {
                if (auto* reward = dynamic_cast<GetRewardPopup*>(popup)) reward->OnShow();
                engine::Preferences::SetInt(BoxOpenedKeyPrefix + std::to_string(level), 1);
            },
            true);
    });
}

void StartGamePopup::RemapReferences(const engine::CloneMap& map)
{
    Popup::RemapReferences(map);
    levelText = map.Map(levelText);
    star1Image = map.Map(star1Image);
    star2Image = map.Map(star2Image);
    star3Image = map.Map(star3Image);
    boxAnim = map.Map(boxAnim);
    Time = map.Map(Time);
}
