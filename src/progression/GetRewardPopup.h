#pragma once
#include <map>
#include <memory>

#include "engine/Image.h"
#include "engine/Text.h"
#include "progression/CoinsSystem.h"
#include "ui/Popup.h"

// The pop-up shown after a rewarded video: draws one reward (a hint, a shuffle, or 100 or 200
// coins), grants it and shows its amount and picture.
class GetRewardPopup : public Popup {
public:
    engine::Text* amountText = nullptr;
    engine::Image* rewardImg = nullptr;
    std::shared_ptr<const engine::Sprite> HorizontalSprite;  // the hint booster
    std::shared_ptr<const engine::Sprite> DynamiteSprite;    // the shuffle booster
    std::shared_ptr<const engine::Sprite> GoldSprite;        // coins
    int maxRange = 0;                                        // filled when created; not read
    std::map<int, float> rangeDic;                           // filled when created; not read
    CoinsSystem* coinsSystem = nullptr;                      // the game's coin store (set by whoever opens the pop-up)

    // Fills the reward ranges, then takes the animator as every pop-up does.
    void Awake() override;
    // Draws the reward type (0 hint, 1 shuffle, 2 coins), grants it and shows it.
    void OnShow();
    // Close button.
    void OnClose();
    // HorizontalSprite for 0, DynamiteSprite for 1, none otherwise.
    std::shared_ptr<const engine::Sprite> GetBoosterSprite(int boosterType) const;
};
