/*
 * Keeps the views of the board in step: the on-board flags and their count, the id list of each
 * layer, the occupied cells and the free list. Remove and PutBack mirror each other, and a removed
 * tile keeps its layer and position in cards_, which is how PutBack knows where it belongs.
 * PutBack leaves the free list alone, so that list is stale until the next free-tile update.
 */
#include "core/board/Board.h"

#include <algorithm>

namespace board {

void Board::Clear()
{
    cards_.clear();
    onBoard_.clear();
    tilesOnBoard_ = 0;
    layerCount_ = 0;
    cardPerLayer_.clear();
    occupancy_.Rebuild({});
    listCardCanClick_.clear();
    allCardTemplateHandler_.clear();
    history_.Clear();
}

const CardBase& Board::Card(int id) const
{
    // Static, so the reference returned for an unknown id stays valid.
    static const CardBase blank;
    return Known(id) ? cards_[id] : blank;
}

bool Board::OnBoard(int id) const
{
    return Known(id) && onBoard_[id] != 0;
}

void Board::SetOnBoard(int id, bool onBoard)
{
    // Setting the same state twice must not move the count. An unknown id reads as off the board
    // and would pass this test with `onBoard` true, so callers must check the id first.
    if (OnBoard(id) == onBoard) return;
    onBoard_[id] = onBoard ? 1 : 0;
    tilesOnBoard_ += onBoard ? 1 : -1;
}

std::vector<int> Board::TilesLayerByLayer() const
{
    std::vector<int> tiles;
    tiles.reserve(tilesOnBoard_);
    for (const std::vector<int>& layer : cardPerLayer_) tiles.insert(tiles.end(), layer.begin(), layer.end());
    return tiles;
}

std::vector<int> Board::FreeFaces() const
{
    std::vector<int> faces;
    faces.reserve(listCardCanClick_.size());
    for (int id : listCardCanClick_) faces.push_back(cards_[id].CardIndex);
    return faces;
}

bool Board::CanMatch(int a, int b) const
{
    // A tap on the selected tile compares it with itself; one tile is never a pair.
    if (a == b || !OnBoard(a) || !OnBoard(b)) return false;
    const CardBase& first = cards_[a];
    const CardBase& second = cards_[b];
    return first.CanClick && second.CanClick && first.CardIndex == second.CardIndex;
}

void Board::Remove(int id)
{
    if (!OnBoard(id)) return;
    const CardBase& card = cards_[id];
    occupancy_.Remove(card.CardLayer, card.Position);
    if (static_cast<size_t>(card.CardLayer) < cardPerLayer_.size()) {
        std::vector<int>& layer = cardPerLayer_[card.CardLayer];
        // The reverse iterator's base() lies one past the element found; in {4, 7, 9} a hit on 7
        // has its base at 9, so std::next is applied first to erase 7 itself.
        auto found = std::find(layer.rbegin(), layer.rend(), id);
        if (found != layer.rend()) layer.erase(std::next(found).base());
    }
    std::erase(listCardCanClick_, id);
    SetOnBoard(id, false);
}

void Board::PutBack(int id)
{
    if (!Known(id) || OnBoard(id)) return;
    const CardBase& card = cards_[id];
    // Layer lists may be fewer than this tile's layer needs: layer 3 with two lists grows them to
    // four.
    if (static_cast<size_t>(card.CardLayer) >= cardPerLayer_.size()) cardPerLayer_.resize(card.CardLayer + 1);
    occupancy_.Add(card.CardLayer, card.Position);
    cardPerLayer_[card.CardLayer].push_back(id);
    SetOnBoard(id, true);
}

void Board::PushMatch(int first, int second)
{
    history_.Push(first, second);
}

std::optional<std::pair<int, int>> Board::PopMatch()
{
    return history_.Pop();
}

void Board::ClearHistory()
{
    history_.Clear();
}

size_t Board::HistoryDepth() const
{
    return history_.Depth();
}

}  // namespace board
