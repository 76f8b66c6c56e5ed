#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "ui/Popup.h"

// The pop-up over the win screen: the round's stars and time. Opening it records the campaign
// win (frontier, best time, stars, analytics) and may offer the store review once; closing it
// counts the ended round towards the round-end interstitial.
class WinPopup : public Popup {
public:
    static inline const std::string Path = "Popups/WinPopup";
    static constexpr const char* kCommentPromptKey = "Comment_Prompt";
    static constexpr const char* kNextLevelKey = "next_level";
    static constexpr const char* kLevelTimePrefix = "level_time_";

    // Set while the pop-up on screen offered the store review; that round is not counted
    // towards the interstitial.
    static inline bool CommentPrompt = false;
    // Refreshes and re-centres the home screen's level map; set by the scene. Empty: nothing.
    static inline std::function<void()> refreshLevelMap;
    // Records a won daily board with its `stars` and clear `time` in seconds; set by the scene.
    // Empty: nothing.
    static inline std::function<void(int stars, int time)> recordDailyWin;

    std::vector<engine::GameObject*> starImages;  // stars 1..3, each with its sparkle children
    engine::Text* timeText = nullptr;
    engine::Text* notSavedText = nullptr;  // says the win did not reach the disk; hidden otherwise
    engine::Button* nextButton = nullptr;  // taps only where the win screen offers a next level

    // Registers the close handler that counts the round.
    void Awake() override;

    // The win of level `numLevel` in `time` seconds with `stars` stars (0..3): the review prompt,
    // then the campaign records (frontier, best time, stars, "level_Win"), or for a daily board
    // the daily record; then the time and the star images, and the note that the win was not
    // saved when the data folder could not be written.
    void SetStars(int stars, int time, int numLevel);
    // The round time as "{0:00} : {1:00}".
    void ShowTime(int time);
    // The next level (a new board for a daily round), as the win screen's next-level action; closes.
    void OnNextClick();
    // The same board again at once; closes.
    void OnRetryClick();
    // Back to the level map with its music; closes.
    void onButtonHomeClick();
    // Back leads home, as Home does: closing alone would leave the win screen with no button.
    void OnBackAction() override { onButtonHomeClick(); }
    // Close handler: counts the ended round unless this pop-up offered the review, and shows the
    // "OverLevel" interstitial when one is ready and enough rounds have ended.
    void CPADCount();

    void RemapReferences(const engine::CloneMap& map) override;

private:
    // Shows the not-saved note when the preferences live in memory only or their last write failed.
    void ShowSaved();
    void OfferReview(int numLevel);
    void RecordCampaignWin(int stars, int time, int numLevel);
};
