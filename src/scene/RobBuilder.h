#pragma once

#include <functional>

class PlayGameController;
namespace engine {
class GameObject;
}

namespace scene {

// The rob feature: the entry button with its badge under the red-packet panels, and over them
// the rob popup with its history page and the stop-the-arrow window (RobManager). Built once.
engine::GameObject* BuildRobLayer();
// The red-packet layer starts the rob feature; the play screen moves the entry button.
void WireRob(PlayGameController* play);
// The entry button steps aside while `covered` answers true (a pop-up of the screens is up), so it
// never lies over that pop-up's own buttons. `owner` runs the check each frame.
void HideRobEntryUnder(engine::GameObject* owner, std::function<bool()> covered);
// The red packet and the rob entry, which float over every screen, step aside from what the
// screen beneath shows (StepAside on `owner`), down or across the screen's sides.
void KeepFloatingButtonsClear(engine::GameObject* owner);

}  // namespace scene
