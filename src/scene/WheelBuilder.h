#pragma once

namespace engine {
class GameObject;
}

namespace scene {

// The lucky wheel: registers its pop-up template and puts its button on `screen` at (x, y).
void BuildWheel(engine::GameObject* screen, float x, float y);

}  // namespace scene
