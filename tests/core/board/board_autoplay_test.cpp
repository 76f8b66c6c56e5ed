/*
 * Lets the automatic player work through handmade layouts and checks its counters: tiles cleared
 * in pairs, shuffles, and replacements for boards that no shuffle can solve. The seeds are fixed,
 * so a failing board can be dealt again.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/board/AutoPlay.h"
#include "support/BoardSamples.h"

using namespace board;
using namespace board::samples;

namespace {

struct AutoPlayCase {
    const char* name;
    Layout layout;
    int layerCount;
};

std::vector<AutoPlayCase> Cases()
{
    std::vector<Slot> tower;
    // All six tiles share one cell, so only the top one is free at a time.
    for (int layer = 0; layer < 6; ++layer) tower.push_back({8, 5, layer});
    std::vector<Slot> row;
    AddBlock(row, 1, 1, 10, 1, 0);
    return {
        {"pyramid of 144", Pyramid144(), 5},
        {"three towers on a base row", Towers(), 5},
        {"one tower of six", ToLayout(tower), 6},
        {"one closed row", ToLayout(row), 1},
    };
}

TEST(BoardAutoPlay, ClearsHandmadeLayoutsForEverySeed)
{
    for (const AutoPlayCase& c : Cases()) {
        int tiles = static_cast<int>(c.layout.x.size());
        for (unsigned seed = 1; seed <= 8; ++seed) {
            AutoPlayResult result = AutoPlay(c.layout, 36, c.layerCount, Seeded(seed));
            EXPECT_TRUE(result.cleared) << c.name << " seed " << seed;
            // A match removes two tiles, so the pyramid of 144 takes exactly 72.
            EXPECT_EQ(result.matches, tiles / 2) << c.name << " seed " << seed;
            EXPECT_LE(result.replacements, result.shuffles) << c.name;
        }
    }
}

TEST(BoardAutoPlay, ATowerOfSixNeedsTheReplacement)
{
    std::vector<Slot> tower;
    for (int layer = 0; layer < 6; ++layer) tower.push_back({8, 5, layer});
    AutoPlayResult result = AutoPlay(ToLayout(tower), 36, 6, Seeded(4));
    EXPECT_TRUE(result.cleared);
    // Shuffling faces cannot make a pair out of a single free tile; tiles have to be moved.
    EXPECT_GE(result.replacements, 1);
}

TEST(BoardAutoPlay, StopsAtTheMoveLimitAndRefusesDamagedLayouts)
{
    AutoPlayResult limited = AutoPlay(Pyramid144(), 36, 5, Seeded(1), 3);
    EXPECT_FALSE(limited.cleared);
    EXPECT_LE(limited.matches, 3);
    // The pyramid uses five layers, so a count of 2 makes the deal fail before the first match.
    AutoPlayResult refused = AutoPlay(Pyramid144(), 36, 2, Seeded(1));
    EXPECT_FALSE(refused.cleared);
    EXPECT_EQ(refused.matches, 0);
}

}  // namespace
