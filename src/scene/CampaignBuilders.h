#pragma once
#include "engine/GameObject.h"
#include "engine/Math.h"

namespace TRFramework { class MapList; }
class LevelButton;
class MapStageController;
class LevelController;

// Builders of the campaign screens: the level map, its buttons, the stage screen and the level pages.
namespace scene {

// The stage screen on `canvas`: the level map full screen, the top bar (back, sound, music, won
// levels), the world cards behind a "Worlds" button, and the locked-world notice.
MapStageController* BuildStageScreen(engine::GameObject* canvas);
// The level pages on `canvas`: a three-page carousel of 20 cells, page dots, back and sound.
LevelController* BuildLevelPages(engine::GameObject* canvas);

}  // namespace scene
