#pragma once
#include <functional>
#include <string>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "ui/Popup.h"

// The pop-up a level button opens: the level's title, its stars and best time, the reward box
// that grants a booster for a rewarded video once per level, and the play button that starts the
// round. A displayed level beyond the real layouts is mapped once, for good, to a random real one.
class StartGamePopup : public Popup {
public:
    static inline const std::string Path = "Popups/StartGamePopup";
    static inline const char* BoxOpenedKeyPrefix = "level_isOpenADBox_";
    static inline const char* LevelTimeKeyPrefix = "level_time_";
    static inline const char* RewardVideoKey = "GetRewardBooster";
    static inline const char* RewardPopupPath = "Popups/GetRewardPopup";
    static inline const char* BoxIdleClip = "1";
    static inline const char* BoxOpenClip = "2";

    // Shows or hides the counter of the play screen's first booster button; set by the scene
    // that has one. Empty: nothing to refresh.
    static inline std::function<void(bool)> showFirstBoosterCount;

    engine::Text* levelText = nullptr;
    engine::Image* star1Image = nullptr;
    engine::Image* star2Image = nullptr;
    engine::Image* star3Image = nullptr;
    engine::SkeletonAnimation* boxAnim = nullptr;
    bool canClickBox = false;
    engine::Text* Time = nullptr;  // best time
    int numLevel = 0;              // the real level once loaded

    // Fills the pop-up for displayed level `levelNum` (a faker level when `isFaker`).
    void LoadLevelData(int levelNum, bool isFaker);
    // Starts the round of the loaded level and closes.
    void OnPlayButtonPressed();
    // Click sound, then closes.
    void OnCloseButtonPressed();
    // The reward box: a rewarded video, then the reward pop-up; once per displayed level.
    void OnGetRewardAdPressed();

    // What the best-time line shows for a level with no stored time.
    static inline const std::string kNoBestTime = "-- : --";
    // "{0:00} : {1:00}" of `seconds`: whole minutes (at most 99) and the seconds left over.
    static std::string FormatBestTime(float seconds);

    void RemapReferences(const engine::CloneMap& map) override;

private:
    // Shows the first booster button's counter exactly when the player holds hint boosters.
    void SetPurchasableBoostersData();
};
