#pragma once
#include "art/Canvas.h"
#include "ui/Palette.h"

namespace ui {

// Draws the pressable things: wide buttons in three states, the round level buttons of the map,
// the toggle switch and the on/off pills of the settings screen.
class ButtonPainter {
public:
    enum class State { Normal, Pressed, Disabled };

    // A 380 x 150 pill button (body, lip, gloss, shadow); the label is the screen's text.
    static art::Canvas Button(const ButtonColors& colors, State state);
    // A 160 x 170 round level button: 0 normal, 1 locked, 2 current.
    static art::Canvas LevelButton(int kind);
    // A 180 x 96 toggle switch.
    static art::Canvas Toggle(bool on);
    // A 200 x 100 settings pill: a tick (on) or a cross (off), bright or greyed.
    static art::Canvas SettingPill(bool on, bool enabled);
};

}  // namespace ui
