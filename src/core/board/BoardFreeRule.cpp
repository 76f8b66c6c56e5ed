/*
 * Works out which tiles can be clicked and whether any two of them match. RebuildOccupancy turns
 * the id lists of the layers into cell lists, and the covered and side tests look cells up there,
 * so the index has to agree with the tiles before UpdateFree runs. UpdateFree refills the free
 * list, and OnCheckLose and PairsAvailable then read only that list.
 */
#include "core/board/Board.h"

#include <algorithm>
#include <unordered_map>

#include "core/board/FreeRule.h"

namespace board {

void Board::RebuildOccupancy()
{
    std::vector<std::vector<int>> positions(cardPerLayer_.size());
    for (size_t layer = 0; layer < cardPerLayer_.size(); ++layer)
        for (int id : cardPerLayer_[layer]) positions[layer].push_back(cards_[id].Position);
    occupancy_.Rebuild(std::move(positions));
}

bool Board::IsCovered(int id) const
{
    if (!Known(id)) return false;
    const CardBase& card = cards_[id];
    // Layers above the last list hold nothing, so the walk ends there rather than at LayerCount().
    int last = std::min<int>(layerCount_, static_cast<int>(occupancy_.LayerLists()));
    // Starts above the tile's own layer: with five containers but three lists, a tile on layer 1
    // is tested against layer 2 alone.
    for (int layer = card.CardLayer + 1; layer < last; ++layer) {
        auto occupied = [&](int cell) { return occupancy_.Has(layer, cell); };
        if (rule::Overlapped(card.Position, occupied)) return true;
    }
    return false;
}

bool Board::CheckCardInTopLayer(int id, int layer) const
{
    if (!Known(id)) return false;
    auto occupied = [&](int cell) { return occupancy_.Has(layer, cell); };
    return rule::Overlapped(cards_[id].Position, occupied);
}

bool Board::CheckCardInLayer(int id, const std::vector<int>& positions) const
{
    if (!Known(id)) return false;
    // Searches the cells handed in, not the occupancy index, so a caller can ask about an
    // arrangement the board does not hold.
    auto occupied = [&](int cell) { return std::find(positions.begin(), positions.end(), cell) != positions.end(); };
    return rule::ClosedBothSides(cards_[id].Position, occupied);
}

bool Board::ClosedBothSides(const CardBase& card) const
{
    auto occupied = [&](int cell) { return occupancy_.Has(card.CardLayer, cell); };
    return rule::ClosedBothSides(card.Position, occupied);
}

Board::Reaction Board::UpdateFree()
{
    listCardCanClick_.clear();
    // The free list comes out bottom layer first and in list order within a layer; FindHint and
    // PairFaces depend on that order.
    for (const std::vector<int>& layer : cardPerLayer_) {
        for (int id : layer) {
            CardBase& card = cards_[id];
            card.CanClick = !IsCovered(id) && !ClosedBothSides(card);
            if (card.CanClick) listCardCanClick_.push_back(id);
        }
    }
    // Tested first because OnCheckLose also answers true for an empty list.
    if (listCardCanClick_.empty()) return Reaction::Empty;
    return OnCheckLose() ? Reaction::NoPair : Reaction::HasPair;
}

bool Board::OnCheckLose() const
{
    // Faces met so far: free faces 3, 5, 3 end the walk at the third tile with false.
    std::vector<int> seen;
    for (int id : listCardCanClick_) {
        int face = cards_[id].CardIndex;
        if (std::find(seen.begin(), seen.end(), face) != seen.end()) return false;
        seen.push_back(face);
    }
    return true;
}

int Board::PairsAvailable() const
{
    std::unordered_map<int, int> perFace;
    for (int id : listCardCanClick_) ++perFace[cards_[id].CardIndex];
    int pairs = 0;
    // Counts every choice of two tiles with one face: 2 give 1 pair, 3 give 3, 4 give 6.
    for (const auto& [face, count] : perFace) pairs += count * (count - 1) / 2;
    return pairs;
}

}  // namespace board
