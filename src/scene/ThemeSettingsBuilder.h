#pragma once

namespace engine {
class GameObject;
class Image;
}  // namespace engine
class HomeController;
class MapStageController;
class PlayGameController;
class SettingController;
class ThemeController;

// Builders of the theme and settings screens and their wiring to the home screen, the stage
// screen, the play screen's settings entry and the picture behind the screens.
namespace scene {

struct ThemeSettingsScreens {
    ThemeController* theme = nullptr;
    SettingController* setting = nullptr;
};

// Builds both screens (hidden) under `canvas`, puts the background choice and the light on
// `background`, and opens them from the home screen's theme and settings buttons and from the
// play screen's settings entry.
ThemeSettingsScreens BuildThemeSettings(engine::GameObject* canvas, engine::Image* background, HomeController* home,
                                        MapStageController* stage, PlayGameController* play);

}  // namespace scene
