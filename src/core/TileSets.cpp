#include "core/TileSets.h"

#include <string>

#include "engine/Log.h"

namespace tilesets {

int StyleOf(int tiles)
{
    if (tiles >= 0 && tiles < kCount) return tiles;
    engine::Log::Warning("TILES holds " + std::to_string(tiles) + ", not a tile set; the red lacquer set 6 is used");
    return kCount - 1;
}

const PlayGameController::SpriteList& SpritesOf(const PlayGameController& play, int style)
{
    // The preference values name the sets in this order (the scene's lists keep their own names).
    const PlayGameController::SpriteList* sets[] = {&play.SpriteCard5, &play.SpriteCard1, &play.SpriteCard2,
                                                    &play.SpriteCard3, &play.SpriteCard4, &play.SpriteCard};
    return style >= 0 && style < kCount - 1 ? *sets[style] : play.SpriteCard6;
}

}  // namespace tilesets
