#pragma once
#include "engine/Math.h"

namespace engine {
class GameObject;
}
namespace TRFramework {
class MapList;
}
class LevelButton;
class MapStageController;
class LevelController;
class HomeController;

// Builders of the campaign screens: the map, its level buttons, the stage screen, the level
// pages and the home screen.
namespace scene {

// A round level button (160 x 170) at `pos` under `parent`: number, three star slots above it,
// the frontier's shine.
LevelButton* BuildLevelButton(engine::GameObject* parent, engine::Vec2 pos);
// The scrolling level map filling `parent`: three chunk designs with their buttons along the
// path, a "Mask" on the last design, clouds and the avatar.
TRFramework::MapList* BuildMap(engine::GameObject* parent);
// The stage screen hosting the map, with its top bar and the world cards.
MapStageController* BuildStageScreen(engine::GameObject* canvas);
// The level pages of a world.
LevelController* BuildLevelPages(engine::GameObject* canvas);
// The home screen.
HomeController* BuildHomeScreen(engine::GameObject* canvas);
// Registers the campaign pop-ups by name.
void RegisterCampaignPopups();
// The lives, `height` tall and centred at `pos` under `parent`: a heart with the count on it and
// the wait for the next life beside it, in `color`.
void BuildLivesBadge(engine::GameObject* parent, engine::Vec2 pos, float height, const engine::Color& color);

}  // namespace scene
