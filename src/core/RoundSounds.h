#pragma once

// The button sounds of the round's panels and pop-ups (no sound manager: silence).
namespace roundkit {

// SoundManager plays Click.
void PlayClick();
// SoundManager plays PlayGameBtn.
void PlayButtonPop();

}  // namespace roundkit
