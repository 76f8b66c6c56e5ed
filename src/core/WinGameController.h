#pragma once
#include <memory>
#include <vector>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"

// The win screen behind the win pop-up: the best and round times, the five-step hint ladder over
// the current group of five levels, and the next-level, retry and home actions. It reaches the
// play screen and the loading screen through the game object's references.
class WinGameController : public engine::Cloneable<WinGameController> {
public:
    engine::Text* ScoreText = nullptr;  // best time
    engine::Text* Time = nullptr;       // this round's time
    engine::GameObject* HintObj = nullptr;
    std::vector<engine::Image*> IconHint;  // the ladder's five icons
    std::shared_ptr<const engine::Sprite> Active;
    std::shared_ptr<const engine::Sprite> Deactive;
    std::vector<engine::Text*> CurrentLevel;  // level numbers of the current group of five
    engine::GameObject* Border = nullptr;     // frame around the current level's number
    engine::Button* NextLevel = nullptr;

    // Shows `best` and `curTime` as round times, draws the hint ladder, and lets the next-level
    // button work unless the level is the last of its map page.
    void InitStar(int best, int curTime);
    // The hint ladder: hidden for a daily board; otherwise the group of five around the current
    // level with its border, lit up to the hint level on the player's newest group (all lit on
    // an older one).
    void CheckHint();
    // Next campaign level (or a new daily board) through the loading screen; after the last
    // level the loading screen goes to the level screen.
    void OnNextLevel();
    // The same board again through the loading screen.
    void OnRetryClick();
    // The same board again at once, without the loading animation (the win pop-up's retry).
    void OnRetryClickHandler();
    // Leaves the round: hides the win screen and the play screen.
    void onButtonHomeClick();

    void RemapReferences(const engine::CloneMap& map) override;

private:
    // Hides this screen and the play screen.
    void HideScreens();
};
