#pragma once
#include "core/PlayGameController.h"

// Which of the play screen's seven tile sets a "TILES" value names. Values 0..5 name their own
// set; every other value falls back to the red lacquer set 6 (logged when it is outside 0..6).
namespace tilesets {

inline constexpr int kCount = 7;

// The style 0..6 that the stored value `tiles` stands for.
int StyleOf(int tiles);
// The sprite list of `play` for style `style` (0..6; other values: set 6).
const PlayGameController::SpriteList& SpritesOf(const PlayGameController& play, int style);

}  // namespace tilesets
