#pragma once
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

class GameObject;

// The one hit test for pressing a button by its listener label, shared by the driver's `press` and
// the desktop key shortcuts: the button must be visible and interactable, and the raycast at its
// centre must reach it, exactly as a finger's tap would.
class LabelPress {
public:
    struct Target {
        GameObject* button = nullptr;  // null when nothing can be pressed; `error` says why
        Vec2 world;                    // the button's centre, where the tap lands
        std::string error;
    };

    // The `index`-th (hierarchy order) visible, interactable button with a listener labelled `label`.
    static Target Find(const std::string& label, int index = 0);
    // Finds and taps it at once; false when none could be pressed.
    static bool Press(const std::string& label);
};

// Desktop keys bound to button labels. The game sets the table (labels are game names); the
// backend only turns a key press into its key name ("U", "Space", "Return").
class KeyBindings {
public:
    struct Binding {
        std::string key;    // key name
        std::string label;  // click-listener label, "Class.Method"
    };
    static void Set(std::vector<Binding> table);
    static const std::vector<Binding>& All();
    // The label bound to a key name (case-insensitive), or null; the first when there are several.
    static const std::string* LabelFor(const std::string& keyName);
    // Presses the first button on screen bound to the key (a key may serve several screens).
    static bool Press(const std::string& keyName);
};

}  // namespace engine
