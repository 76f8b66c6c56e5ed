#pragma once

namespace engine {
class GameObject;
}
class DailyController;
class HomeController;
class MapStageController;
class TrophyController;

// Builders of the daily challenge: the calendar screen and the trophy screen.
namespace scene {

// The daily screen and the trophy screen over it, on `canvas` (built under the play screen, so a
// round started from the calendar covers it), wired to the home screen's daily and trophy
// buttons, the stage screen the back actions return to, and the round's daily win.
DailyController* BuildDailyScreens(engine::GameObject* canvas, HomeController* home, MapStageController* stage);
// The daily screen alone (42 day cells).
DailyController* BuildDailyScreen(engine::GameObject* canvas);
// The trophy screen alone (twelve month cells and the detail area).
TrophyController* BuildTrophyScreen(engine::GameObject* canvas);

}  // namespace scene
