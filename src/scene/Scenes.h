#pragma once

namespace scene {

// Registers every scene of the game with the engine's scene system.
void RegisterAll();
// The desktop keys and the button labels they press.
void InstallKeyBindings();

}  // namespace scene
