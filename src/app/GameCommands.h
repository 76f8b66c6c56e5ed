#pragma once
#include <string>

namespace app {

// Adds the game's own driver commands: `board` (the current round as JSON), `map` (the level map's
// frontier and the level buttons on screen), `back` (the system back action) and `level N`
// (start campaign level N as its map button and start pop-up would).
void AddGameCommands();
// Opens the main scene as after consent on the launcher, unless it is open, and runs its first
// frame; false with `error` set when the scene is missing.
bool OpenMainScene(std::string* error);
// The system back action (Esc in the window, the back key on a phone): the main scene's, when it
// runs; nothing on the launcher.
void RunBackAction();

}  // namespace app
