#pragma once
#include <string>

#include "engine/Component.h"

// The rate dialog of the play screen: rate now (opens the store page), remind me later, or never
// ask again. The round's rate prompt counter decides when the dialog shows.
class RateGameController : public engine::Cloneable<RateGameController> {
public:
    static constexpr const char* kRateDataKey = "RATE_DATA";        // 1: rated or never ask again
    static constexpr const char* kLevelRatingKey = "LEVEL_RATING";  // rounds counted towards the prompt

    // The store page of this build: "market://details?id=" + the package identifier.
    static std::string StoreUrl();
    // One step of the rate prompt counter: nothing once the player has answered; a false
    // argument counts one more round (at most 4); a true one, once three rounds are counted,
    // resets the count and answers true (show the dialog now).
    static bool CountShowRate(bool isShowRate);

    // Opens the store page, never asks again, hides the dialog.
    void OnRateNow();
    // Starts the count again, hides the dialog.
    void OnRemindMeLater();
    // Never asks again, hides the dialog.
    void DontAskAgain();

private:
    void Hide();
};
