/*
 * Deals a layout onto an emptied board. Deal clears the old round first and creates tiles only
 * once Dealable accepts the whole layout, so a refusal leaves nothing half placed. It then makes
 * the tiles in pairs and gives each slot a random one from a shrinking pool.
 */
#include "core/board/Board.h"

namespace board {

namespace {

// Whether every slot can be dealt without leaving the grid or the layer containers.
bool Dealable(const Layout& layout, int faceCount, int layerCount)
{
    size_t slots = layout.x.size();
    if (layout.y.size() != slots || layout.z.size() != slots || slots % 2 != 0) return false;
    // An empty layout passes even with no faces, since no pair is made and the remainder by
    // faceCount is never taken.
    if (slots == 0) return true;
    if (faceCount < 1) return false;
    for (size_t i = 0; i < slots; ++i) {
        if (layout.x[i] < 1 || layout.x[i] > kGridWidth) return false;
        if (layout.y[i] < 1 || layout.y[i] > kMaxRows) return false;
        if (layout.z[i] < 0 || layout.z[i] >= layerCount) return false;
    }
    return true;
}

}  // namespace

bool Board::Deal(const Layout& layout, int faceCount, int layerCount, const RandomRange& random)
{
    Clear();
    if (!Dealable(layout, faceCount, layerCount)) return false;
    layerCount_ = layerCount;

    // Pairs in creation order, so faces repeat 0, 1, ..., F - 1, 0, 1, ... when pairs outnumber faces.
    int pairs = static_cast<int>(layout.x.size()) / 2;
    cards_.resize(2 * pairs);
    onBoard_.assign(2 * pairs, 0);
    std::vector<int> pool;
    pool.reserve(2 * pairs);
    for (int pair = 0; pair < pairs; ++pair) {
        // Pair k owns ids 2k and 2k + 1. With five pairs and three faces, pair 4 has ids 8 and 9
        // and face 1.
        cards_[2 * pair].CardIndex = cards_[2 * pair + 1].CardIndex = pair % faceCount;
        pool.push_back(2 * pair);
        pool.push_back(2 * pair + 1);
    }

    for (size_t slot = 0; slot < layout.x.size(); ++slot) {
        int layer = layout.z[slot];
        while (cardPerLayer_.size() <= static_cast<size_t>(layer)) cardPerLayer_.emplace_back();
        // The draw is used as an index, so it must stay below the pool size. The pool starts with
        // one id per slot, so it is not empty at any draw.
        int drawn = Draw(random, 0, static_cast<int>(pool.size()));
        int id = pool[drawn];
        pool.erase(pool.begin() + drawn);
        cards_[id].CardLayer = layer;
        cards_[id].Position = CellOf(layout.x[slot], layout.y[slot]);
        cardPerLayer_[layer].push_back(id);
        allCardTemplateHandler_.push_back(id);
        SetOnBoard(id, true);
    }
    // The loop fills only the layer lists; the occupied cells are derived from them here, once all
    // slots are dealt.
    RebuildOccupancy();
    return true;
}

}  // namespace board
