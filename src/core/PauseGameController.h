#pragma once
#include "engine/Component.h"

// The pause panel of the play screen: resume, leave to the level screen, restart the board, and
// the tip switch.
class PauseGameController : public engine::Cloneable<PauseGameController> {
public:
    // Hides the panel and restarts the round clock.
    void OnResumeClick();
    // Leaves the board: hides the panel and the play screen, loading screen towards Level.
    void OnBackClick();
    // The same board again: hides the panel and the play screen, new board, loading screen
    // towards PlayGame.
    void OnRetryClick();
    // Toggles the tip switch.
    void OnClickTipChecker();

private:
    void Hide();
};
