#pragma once
#include "core/LoadingController.h"

class PlayGameController;

// The round's panels and pop-ups reach the play screen and the loading screen through the game
// object's references.
namespace roundkit {

// The play screen of the scene, or null before the scene has set it.
::PlayGameController* PlayScreen();
// A loading pass towards `target` (no loading screen: nothing).
void Load(LoadingController::SwitchScene target);
// The round on the play screen dealt afresh, through the one door (retry from the pause, lose and
// win panels); nothing when the door refuses it (logged there).
void NewRound();

}  // namespace roundkit
