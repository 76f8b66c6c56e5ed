#pragma once
#include <memory>

#include "engine/GameObject.h"

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Text.h"

// One level of the campaign map: shows whether its level is the frontier, won (with its stars)
// or locked, and opens the level's start pop-up (or the buy-lives pop-up without lives) when tapped.
class LevelButton : public engine::Cloneable<LevelButton> {
public:
    static inline const char* ListenerLabel = "LevelButton.OnButtonPressed";
    static inline const char* NextLevelKey = "next_level";
    static inline const char* LivesKey = "num_lives";

    int numLevel = 0;      // the displayed number, set by the map
    bool isFaker = false;  // above the highest real level, set by the map
    std::shared_ptr<const engine::Sprite> currentButtonSprite, playedButtonSprite, lockedButtonSprite, yellowStarSprite;
    engine::Image* buttonImage = nullptr;
    engine::Text* numLevelText = nullptr;
    engine::GameObject* star1 = nullptr;
    engine::GameObject* star2 = nullptr;
    engine::GameObject* star3 = nullptr;
    engine::GameObject* shineAnimation = nullptr;

    // Binds the tap of its own button to this copy (a copied button would still call the original).
    void Awake() override;
    // Shows the state of its level.
    void Start() override;
    // Face, number, stars and shine from the frontier and the level's stars; the map calls it
    // again whenever it gives the button another level.
    void CheckSelfState();
    // Tap: nothing on a locked face or without a pop-up host; the buy-lives pop-up without lives;
    // otherwise the start pop-up, filled with this button's level.
    void OnButtonPressed();

    void RemapReferences(const engine::CloneMap& map) override;

private:
    // The star slots in order.
    engine::GameObject* StarSlot(int index) const;
    // Each slot's own (grey) sprite, put back before a rebound button shows its stars.
    std::shared_ptr<const engine::Sprite> greyStarSprites_[3];
    // Set while the locked face is shown; kept apart from the sprite so missing art cannot lock a level.
    bool showsLocked_ = true;
};
