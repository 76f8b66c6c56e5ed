/*
 * Derives a map button's look from two stored numbers, the frontier and the level's stars, and
 * turns a tap into the fitting pop-up. Awake keeps the slots' grey sprites before CheckSelfState
 * can overwrite them, so one button can be given another level and redrawn. CheckSelfState also
 * sets showsLocked_, which OnButtonPressed relies on, so it must run again after numLevel changes.
 */
#include "progression/LevelButton.h"

#include <string>

#include "core/PuzzleMatchManager.h"
#include "core/StarsSystem.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "progression/BuyLivesPopup.h"
#include "progression/StartGamePopup.h"
#include "ui/BaseScene.h"
#include "ui/PlaySound.h"
#include "ui/SoundManager.h"

void LevelButton::Awake()
{
    for (int i = 0; i < 3; ++i)
        if (engine::GameObject* slot = StarSlot(i))
            if (auto* image = slot->GetComponent<engine::Image>()) greyStarSprites_[i] = image->sprite;
    auto* button = GetComponent<engine::Button>();
    if (!button) return;
    // Dropping the label first leaves a single binding under it, to this object.
    button->onClick.RemoveListener(ListenerLabel);
    button->onClick.AddListener(ListenerLabel, [this] { OnButtonPressed(); });
}

void LevelButton::Start()
{
    CheckSelfState();
}

engine::GameObject* LevelButton::StarSlot(int index) const
{
    switch (index) {
        case 0:
            return star1;
        case 1:
            return star2;
        case 2:
            return star3;
        default:
            return nullptr;
    }
}

void LevelButton::CheckSelfState()
{
    // The optional parts are hidden first, because a reused button still shows its former level; a
    // locked one stops below with just its face.
    if (numLevelText) {
        numLevelText->text = std::to_string(numLevel);
        numLevelText->gameObject()->SetActive(false);
    }
    if (shineAnimation) shineAnimation->SetActive(false);
    for (int i = 0; i < 3; ++i)
        if (engine::GameObject* slot = StarSlot(i)) slot->SetActive(false);

    int frontier = engine::Preferences::GetInt(NextLevelKey, 0);
    if (frontier == 0) frontier = 1;

    // With frontier 12, level 12 is current, 13 is locked, and 7 is played and shows its stars.
    showsLocked_ = numLevel > frontier;
    if (numLevel == frontier) {
        if (buttonImage) buttonImage->sprite = currentButtonSprite;
        if (shineAnimation) shineAnimation->SetActive(true);
        if (numLevelText) numLevelText->gameObject()->SetActive(true);
        return;
    }
    if (numLevel > frontier) {
        if (buttonImage) buttonImage->sprite = lockedButtonSprite;
        return;
    }
    if (buttonImage) buttonImage->sprite = playedButtonSprite;
    if (numLevelText) numLevelText->gameObject()->SetActive(true);
    int stars = engine::Preferences::GetInt(StarsSystem::LevelKeyPrefix + std::to_string(numLevel), 0);
    // Only one and two stars are told apart; a won level without its count shows all three.
    int yellow = stars == 1 ? 1 : stars == 2 ? 2 : 3;
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* slot = StarSlot(i);
        if (!slot) continue;
        slot->SetActive(true);
        // With 2 stars, slots 0 and 1 turn yellow and slot 2 gets its own grey sprite back, since
        // it may still be yellow from a former level.
        if (auto* image = slot->GetComponent<engine::Image>())
            image->sprite = i < yellow ? yellowStarSprite : greyStarSprites_[i];
    }
}

void LevelButton::OnButtonPressed()
{
    if (showsLocked_) return;
    PuzzleMatchManager* match = PuzzleMatchManager::instance;
    ::BaseScene* host = match ? match->BaseScene : nullptr;
    if (!host) return;
    PlaySound(SoundManager::Click);
    // A count not stored yet reads as 0 and leads to the purchase too.
    if (engine::Preferences::GetInt(LivesKey, 0) <= 0) {
        host->OpenPopup(BuyLivesPopup::Path, nullptr, true);
        return;
    }
    // Copied by value, so the pop-up gets the tapped level even if the map rebinds this button
    // before the callback runs.
    const int level = numLevel;
    const bool faker = isFaker;
    host->OpenPopup(
        StartGamePopup::Path,
        [level, faker](Popup* popup) {
            if (auto* start = dynamic_cast<StartGamePopup*>(popup)) start->LoadLevelData(level, faker);
        },
        true);
}

void LevelButton::RemapReferences(const engine::CloneMap& map)
{
    buttonImage = map.Map(buttonImage);
    numLevelText = map.Map(numLevelText);
    star1 = map.Map(star1);
    star2 = map.Map(star2);
    star3 = map.Map(star3);
    shineAnimation = map.Map(shineAnimation);
}
