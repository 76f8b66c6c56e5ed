#pragma once
#include "core/LoadingController.h"
#include "core/RoundSounds.h"

class PlayGameController;

// The round's panels and pop-ups reach the play screen and the loading screen through the game
// object's references.
namespace roundkit {

// The play screen of the scene, or null before the scene has set it.
::PlayGameController* PlayScreen();
// A loading pass towards `target` (no loading screen: nothing).
void Load(LoadingController::SwitchScene target);
// A new board on the play screen and a loading pass towards it: every start or restart of a round.
void NewRound();

}  // namespace roundkit
