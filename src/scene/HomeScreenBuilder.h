#pragma once

namespace engine { class GameObject; }
class HomeController;

namespace scene {

// The home screen on `canvas`: logo, play, the rate and more-games links, the sound switch, the
// consent row and the gift box with its countdown and confirming pop-up. Starts hidden.
HomeController* BuildHomeScreen(engine::GameObject* canvas);

}  // namespace scene
