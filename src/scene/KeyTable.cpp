/*
 * Ties keys to buttons through label strings, the same ones the scene builders pass when they
 * create a button. A label must match its button's exactly, letter case and odd spelling included.
 */
#include "engine/LabelPress.h"
#include "scene/Scenes.h"

namespace scene {

void InstallKeyBindings()
{
    // Return and Space are listed twice, once for each screen's play button, and redo answers to
    // both R and Shift+U.
    engine::KeyBindings::Set({
        {.key = "Return", .label = "HomeScene.PerformTransition"},
        {.key = "Space", .label = "HomeScene.PerformTransition"},
        {.key = "Return", .label = "HomeController.OnPlayClick"},
        {.key = "Space", .label = "HomeController.OnPlayClick"},
        {.key = "N", .label = "WinGameController.OnNextLevel"},
        {.key = "U", .label = "PlayGameController.OnUndoClick"},
        {.key = "R", .label = "PlayGameController.OnRedoClick"},
        {.key = "Shift+U", .label = "PlayGameController.OnRedoClick"},
        {.key = "H", .label = "PlayGameController.OnHightLightClick"},
        {.key = "S", .label = "PlayGameController.OnShuffleClick"},
        {.key = "P", .label = "PlayGameController.OnPauseClick"},
    });
}

}  // namespace scene
