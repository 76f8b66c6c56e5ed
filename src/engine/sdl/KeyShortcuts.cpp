/*
 * Maps desktop keys to click-listener labels and presses the matching button by tapping its
 * centre. LabelFor turns a key into a label from Table, and Press walks the live components for a
 * button carrying it.
 */
#include "engine/sdl/KeyShortcuts.h"

#include <SDL.h>

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"

namespace engine::sdl {

const std::vector<KeyShortcuts::Shortcut>& KeyShortcuts::Table()
{
    static const std::vector<Shortcut> table = {
        {SDLK_RETURN, "Enter", "HomeScene.PerformTransition"},
        {SDLK_SPACE, "Space", "HomeScene.PerformTransition"},
        {SDLK_u, "U", "PlayGameController.OnUndoClick"},
        {SDLK_h, "H", "PlayGameController.OnHightLightClick"},
        {SDLK_s, "S", "PlayGameController.OnShuffleClick"},
        {SDLK_p, "P", "PlayGameController.OnPauseClick"},
    };
    return table;
}

const char* KeyShortcuts::LabelFor(int key)
{
    for (const Shortcut& s : Table())
        if (s.key == key) return s.label;
    return nullptr;
}

bool KeyShortcuts::Press(const std::string& label)
{
    bool pressed = false;
    Vec2 target;
    Engine::ForEachComponent([&](Component& c) {
        // The walk has no early exit, so once a button is found the remaining components are
        // passed over here.
        if (pressed) return;
        auto* button = dynamic_cast<Button*>(&c);
        if (!button || !button->interactable || !button->onClick.HasLabel(label)) return;
        GameObject* obj = button->gameObject();
        if (!obj || !obj->hasRect() || !InputSystem::IsVisible(obj) || !InputSystem::IsInteractable(obj)) return;
        Rect r = obj->LocalRect();
        Vec2 centre = obj->LocalToWorld().Apply({r.x + r.w / 2, r.y + r.h / 2});
        // A button whose centre is covered by another click target is skipped and the walk goes
        // on, so a key cannot press what a tap there would not reach.
        GameObject* hit = InputSystem::ClickTargetAt(centre);
        if (hit != obj) return;
        target = centre;
        pressed = true;
    });
    // Tap after the walk: the listeners may change the scene.
    if (pressed) InputSystem::Tap(target);
    return pressed;
}

}  // namespace engine::sdl
