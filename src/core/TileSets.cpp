/*
 * Turns a stored style number into one of the tile sprite lists, reached through a shared instance
 * pointer that lasts from Awake to OnDestroy.
 */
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

}  // namespace tilesets

void TileSets::Awake()
{
    instance = this;
}

void TileSets::OnDestroy()
{
    // If another component has since become the instance, its pointer must survive this one's end.
    if (instance == this) instance = nullptr;
}

const TileSets::SpriteList& TileSets::Sprites(int style) const
{
    return style >= 0 && style < tilesets::kCount ? sets[size_t(style)] : sets[tilesets::kCount - 1];
}

const TileSets::SpriteList& TileSets::Of(int style)
{
    // Static, so the returned reference stays valid after the call.
    static const SpriteList none;
    return instance ? instance->Sprites(style) : none;
}
