#pragma once
#include <string>
#include <vector>

namespace engine::sdl {

// Desktop keys for the labelled buttons of the current screen. A key presses, through the
// raycast as a tap would, the first visible and interactable button whose click listener has
// the key's label; keys of buttons that are not on screen do nothing.
class KeyShortcuts {
public:
    struct Shortcut {
        int key;            // SDL key code
        const char* keyName;
        const char* label;  // click-listener label, "Class.Method"
    };
    static const std::vector<Shortcut>& Table();
    // The label bound to an SDL key code, or null.
    static const char* LabelFor(int key);
    // Taps the first visible, interactable button with a listener labelled `label`, when the
    // raycast at its centre reaches it; false when none could be pressed.
    static bool Press(const std::string& label);
};

}  // namespace engine::sdl
