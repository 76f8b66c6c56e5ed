/*
 * Builds a level record; IsLock is the inverse of the stored flag.
 */
#include "core/MapData.h"

MapData::MapData(int level, int unlocked, int star, int score)
    : Level(level), Star(star), Score(score), IsLock(unlocked == 0)
{
}
