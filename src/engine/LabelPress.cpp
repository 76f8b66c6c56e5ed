/*
 * Presses buttons by the label of a click listener, and maps key names to such labels. Find walks
 * the components, keeps the usable buttons and raycasts at the chosen one's centre; Press taps
 * that same point, so the tap takes the ordinary pointer path. KeyBindings holds one shared table
 * and tries its matching entries in turn until a press succeeds.
 */
#include "engine/LabelPress.h"

#include <strings.h>

#include <vector>

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"

namespace engine {

namespace {
Vec2 CentreOf(const GameObject* obj)
{
    if (!obj->hasRect()) return obj->position().XY();
    Rect r = obj->LocalRect();
    // The rect's middle, not the object's origin: a local rect with x 0 and w 100 gives 50 before
    // the transform.
    return obj->LocalToWorld().Apply({r.x + r.w / 2, r.y + r.h / 2});
}

std::vector<KeyBindings::Binding>& Table()
{
    static std::vector<KeyBindings::Binding> table;
    return table;
}
}  // namespace

LabelPress::Target LabelPress::Find(const std::string& label, int index)
{
    Target result;
    if (index < 0) {
        result.error = "INDEX must not be negative";
        return result;
    }
    std::vector<Button*> candidates;
    // Counts hidden and disabled matches too, so that the error can tell them from an unknown
    // label.
    int seen = 0;
    Engine::ForEachComponent([&](Component& c) {
        auto* b = dynamic_cast<Button*>(&c);
        if (!b || !b->onClick.HasLabel(label)) return;
        ++seen;
        if (b->interactable && InputSystem::IsInteractable(b->gameObject()) && InputSystem::IsVisible(b->gameObject()))
            candidates.push_back(b);
    });
    if (candidates.empty()) {
        result.error = seen ? "no visible, interactable button with label '" + label + "' (" + std::to_string(seen) +
                                  " hidden or disabled)"
                            : "no button with label '" + label + "'";
        return result;
    }
    if (size_t(index) >= candidates.size()) {
        result.error = "only " + std::to_string(candidates.size()) + " button(s) with label '" + label + "'";
        return result;
    }
    GameObject* obj = candidates[size_t(index)]->gameObject();
    Vec2 world = CentreOf(obj);
    // A caption inside the button may take the hit, because the click target is found by climbing
    // from it; another click handler on top fails the test.
    if (InputSystem::ClickTargetAt(world) != obj) {
        GameObject* raw = InputSystem::Raycast(world);
        result.error = "the raycast at '" + obj->Path() + "' hits " +
                       (raw ? "'" + raw->Path() + "'" : std::string("nothing")) + " instead";
        return result;
    }
    result.button = obj;
    result.world = world;
    return result;
}

bool LabelPress::Press(const std::string& label)
{
    Target t = Find(label);
    // Tap after the walk: the listeners may change the scene.
    if (t.button) InputSystem::Tap(t.world);
    return t.button != nullptr;
}

void KeyBindings::Set(std::vector<Binding> table)
{
    Table() = std::move(table);
}

const std::vector<KeyBindings::Binding>& KeyBindings::All()
{
    return Table();
}

// The pointer is into the table and holds only until the next Set.
const std::string* KeyBindings::LabelFor(const std::string& keyName)
{
    for (const Binding& b : Table())
        if (strcasecmp(b.key.c_str(), keyName.c_str()) == 0) return &b.label;
    return nullptr;
}

bool KeyBindings::Press(const std::string& keyName)
{
    // Loops over a copy, because a tapped listener may call Set and replace the table.
    for (const Binding& b : std::vector<Binding>(Table()))
        if (strcasecmp(b.key.c_str(), keyName.c_str()) == 0 && LabelPress::Press(b.label)) return true;
    return false;
}

}  // namespace engine
