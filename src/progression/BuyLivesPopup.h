#pragma once
#include <string>

#include "ui/Popup.h"

// Opened instead of a level's start pop-up when the lives are gone: a rewarded video refills
// them, so lives never lock the player out for good.
class BuyLivesPopup : public Popup {
public:
    static inline const std::string Path = "Popups/BuyLivesPopup";
    static inline const char* LivesKey = "num_lives";
    static inline const char* RewardVideoKey = "BuyLive";
    static constexpr int FullLives = 5;

    // A rewarded video; when it closes the lives are full again and the pop-up closes.
    void OnRefillClick();
    // Click sound, then closes.
    void OnCloseClick();
};
