#pragma once
#include "engine/Canvas.h"

// How the campaign screens show and hide their panels: shown at full alpha catching input at the
// origin; hidden transparent, letting input through, parked far outside the view.
namespace screenpanel {

// Shows or hides the panel of `group` (null: nothing).
void SetShown(engine::CanvasGroup* group, bool shown);
// The sound-switch icon colour for effects on (white) or off (grey, alpha included).
engine::Color SoundIconColor(bool effectsOn);

}  // namespace screenpanel
