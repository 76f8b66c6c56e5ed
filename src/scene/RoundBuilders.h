#pragma once

namespace engine {
class GameObject;
}
class PlayGameController;
class PlayScreenControls;

// Builders of the round's screens and panels (children of the play screen unless said) and of
// the round's pop-up templates.
namespace scene {

// The play screen under `canvas`: the board root with its layer containers, the tile prototype,
// the selection and hint frames, the top bar (level, clock, star bar, pause), the bottom controls
// (hint, undo, shuffle, sound on a sliding list), the tray, bursts, the hint offer, the daily
// notice and the gift notice, with the win screen, pause panel and rate dialog. Built hidden;
// answers the screen object (its PlayGameController set up).
engine::GameObject* BuildPlayScreen(engine::GameObject* canvas);

// The win screen `Win`: best and round times, the hint ladder, next-level, retry and home.
// Built hidden; the play screen hands it to its controller as its Win.
engine::GameObject* BuildWinScreen(engine::GameObject* playScreen);
// The pause panel `Pause`: resume, retry, back to the levels and the tip switch. Built hidden;
// `controls` (when given) get it as their Pause.
engine::GameObject* BuildPausePanel(engine::GameObject* playScreen, PlayScreenControls* controls);
// The rate dialog `Rate`: rate now, later, never. Built hidden; `controls` (when given) get it
// as their Rate.
engine::GameObject* BuildRateDialog(engine::GameObject* playScreen, PlayScreenControls* controls);
// The lose panel: the level in digits, retry and back. Built hidden; nothing opens it.
engine::GameObject* BuildLosePanel(engine::GameObject* playScreen, PlayGameController* play);
// The loading screen over every screen of `canvas` (build it after them): bar, percent and
// "Loading...". Built hidden.
engine::GameObject* BuildLoadingScreen(engine::GameObject* canvas);
// Registers "Popups/WinPopup", "Popups/InGameSettingsPopup" and "Popups/ExitGamePopup".
void RegisterRoundPopups();

}  // namespace scene
