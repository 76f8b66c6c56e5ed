#pragma once
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Image.h"

// The lose panel: the level number in digit pictures, back to the level screen, or the board
// again. A round cannot be lost, so nothing opens it.
class LoseGameController : public engine::Cloneable<LoseGameController> {
public:
    std::vector<std::shared_ptr<const engine::Sprite>> Number;  // digit sprites 0..9
    std::vector<engine::Image*> LevelTag;                       // one image per digit, left first

    // Clears every digit image, then shows the digits of `level` left to right (as many as
    // there are images; a negative level shows nothing).
    void SetLevel(int level);
    // Hides the panel and the play screen; loading screen towards Level.
    void OnBackClick();
    // Hides the panel and the play screen; new board; loading screen towards PlayGame.
    void OnRetryClick();

    void RemapReferences(const engine::CloneMap& map) override;

private:
    void HideScreens();
};
