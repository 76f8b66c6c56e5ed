#pragma once

namespace engine {
class GameObject;
}
class AchievementController;
class DailyGiftController;
class HomeController;
class MapStageController;
class PlayGameController;

// Builders of the achievement screen with its announcing pop-up, and of the daily gift pop-up.
namespace scene {

// The achievement screen (hidden) under `canvas`, its row template, and the pop-up that announces
// a reached goal (a card near the top that leaves the rest of the screen to play).
AchievementController* BuildAchievementsScreen(engine::GameObject* canvas);
// The daily gift pop-up (hidden) under `canvas`: six step boxes with their gift labels and ticks.
DailyGiftController* BuildDailyGift(engine::GameObject* canvas);
// Connects both to the screens: the round's events reach the goals, the home and stage screens
// offer the daily gift when they show, the back and claim actions return to them. Both lie just
// under the play screen, so a round started over them covers them until it is left.
void WireAchievementsAndDailyGift(AchievementController* achi, DailyGiftController* gift, HomeController* home,
                                  MapStageController* stage, PlayGameController* play);

}  // namespace scene
