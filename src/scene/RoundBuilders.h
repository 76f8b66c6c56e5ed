#pragma once

namespace engine { class GameObject; }
class PlayGameController;

// Builders of the round's screens and panels (children of the play screen unless said) and of
// the round's pop-up templates.
namespace scene {

// The win screen `Win`: best and round times, the hint ladder, next-level, retry and home.
// Built hidden; `play` (when given) gets it as its Win.
engine::GameObject* BuildWinScreen(engine::GameObject* playScreen, PlayGameController* play);
// The pause panel `Pause`: resume, retry, back to the levels and the tip switch. Built hidden.
engine::GameObject* BuildPausePanel(engine::GameObject* playScreen, PlayGameController* play);
// The rate dialog `Rate`: rate now, later, never. Built hidden.
engine::GameObject* BuildRateDialog(engine::GameObject* playScreen, PlayGameController* play);
// The lose panel: the level in digits, retry and back. Built hidden; nothing opens it.
engine::GameObject* BuildLosePanel(engine::GameObject* playScreen, PlayGameController* play);
// The loading screen over every screen of `canvas` (build it after them): bar, percent and
// "Loading...". Built hidden.
engine::GameObject* BuildLoadingScreen(engine::GameObject* canvas);
// Registers "Popups/WinPopup", "Popups/InGameSettingsPopup" and "Popups/ExitGamePopup".
void RegisterRoundPopups();

}  // namespace scene
