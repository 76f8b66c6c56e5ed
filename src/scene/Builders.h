#pragma once

namespace engine {
class GameObject;
}

// The scene builders (what a scene file holds): each creates its scene's objects and wires them.
namespace scene {

// Campaign levels of the game (the Config component's MaxLevel).
constexpr int kMaxLevel = 600;

// "HomeScene": the launcher.
void BuildHomeScene();
// "OneSceneOnly": the main scene.
void BuildMainScene();
// "Gallery": every tile set, the UI kit and the backgrounds on one scrolling page.
void BuildGallery();
// The toast's own canvas above every screen, kept across scene loads; built once (later calls
// return the existing one).
engine::GameObject* BuildToastHost();
// The background picture that the "BACKGROUND" preference chooses (0..4; other values: 0).
int ChosenBackground();

}  // namespace scene
