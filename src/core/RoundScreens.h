#pragma once
#include "core/LoadingController.h"

class PlayGameController;

// What the round's panels and pop-ups share: the button sounds and the way to the play screen
// and the loading screen through the game object's references.
namespace roundkit {

// SoundManager plays Click (no sound manager: nothing).
void PlayClick();
// SoundManager plays PlayGameBtn.
void PlayButtonPop();
// The play screen of the scene, or null before the scene has set it.
::PlayGameController* PlayScreen();
// A loading pass towards `target` (no loading screen: nothing).
void Load(LoadingController::SwitchScene target);

}  // namespace roundkit
