#pragma once

namespace scene {

// Registers every scene of the game with the engine's scene system.
void RegisterAll();

}  // namespace scene
