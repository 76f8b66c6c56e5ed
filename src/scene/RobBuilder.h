#pragma once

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

}  // namespace scene
