#pragma once
#include "engine/Canvas.h"

namespace engine {
class GameObject;
}

// How every screen shows and hides its panel: shown at full alpha catching input at the origin;
// hidden transparent, letting input through, parked far outside the view.
namespace screenpanel {

// Where a hidden panel is parked at (10000, 10000): in its parent's space, or in the world (the
// theme, settings and daily-gift screens).
enum class Park { Local, World };

// Shows or hides the canvas of `group` and moves `panel` (null: the group's own object) to the
// local origin when shown, or to its parking place when hidden. Null group and panel: nothing.
void SetShown(engine::CanvasGroup* group, bool shown, engine::GameObject* panel = nullptr, Park park = Park::Local);
// The sound-switch icon colour for effects on (white) or off (grey, alpha included).
engine::Color SoundIconColor(bool effectsOn);

}  // namespace screenpanel
