#include "core/board/Board.h"

#include <algorithm>

#include "core/board/CellPicker.h"
#include "core/board/FreeRule.h"

namespace board {

namespace {

// Where the last two tiles are laid side by side: row 7, columns 9 and 11.
constexpr int kTwoTileFirstCell = 149;
constexpr int kTwoTileSecondCell = 151;
// The cells the re-placement draws from (ResetIndexPerLayer).
constexpr int kFirstReplacementCell = 1;
constexpr int kLastReplacementCell = 225;

struct Place {
    int layer;
    int cell;
};

// Layer-0 cells past the drawn area, in order, that overlap none of `taken`; the last resort
// when even stacking has no layer left.
std::vector<int> CellsBelow(const std::vector<int>& taken, size_t count)
{
    std::vector<int> cells = taken;
    std::vector<int> found;
    for (int cell = kLastReplacementCell + 1; found.size() < count; ++cell) {
        bool blocked =
            std::any_of(cells.begin(), cells.end(), [cell](int other) { return rule::FilterRemoves(other, cell); });
        if (blocked) continue;
        cells.push_back(cell);
        found.push_back(cell);
    }
    return found;
}

// The places of `count` tiles: layer 0 first, as the game draws them; then, when the drawn area
// is full, tiles stacked exactly on the layer below, one layer at a time while containers remain,
// then layer 0 past the drawn area. Every tile gets a place, so none drops out of play.
std::vector<Place> ReplacementPlaces(size_t count, const RandomRange& random, int layerCount)
{
    std::vector<Place> places;
    CellPicker picker;
    picker.Reset(kFirstReplacementCell, kLastReplacementCell);
    std::vector<int> layerCells;
    while (places.size() < count) {
        std::optional<int> cell = picker.Pick(random);
        if (!cell) break;
        picker.Filter(*cell);
        places.push_back({.layer = 0, .cell = *cell});
        layerCells.push_back(*cell);
    }
    std::vector<int> groundCells = layerCells;
    for (int layer = 1; layer < layerCount && places.size() < count; ++layer) {
        picker.Assign(layerCells);
        layerCells.clear();
        while (places.size() < count) {
            std::optional<int> cell = picker.Pick(random);
            if (!cell) break;
            picker.Erase(*cell);
            places.push_back({.layer = layer, .cell = *cell});
            layerCells.push_back(*cell);
        }
    }
    for (int cell : CellsBelow(groundCells, count - places.size())) places.push_back({.layer = 0, .cell = cell});
    return places;
}

}  // namespace

bool Board::TwoTileLayout()
{
    if (tilesOnBoard_ != 2) return false;
    std::vector<int> tiles = TilesLayerByLayer();
    CardBase& first = cards_[tiles[0]];
    CardBase& second = cards_[tiles[1]];
    first.CardLayer = second.CardLayer = 0;
    first.Position = kTwoTileFirstCell;
    second.Position = kTwoTileSecondCell;
    second.CardIndex = first.CardIndex;
    first.CanClick = second.CanClick = true;
    cardPerLayer_ = {tiles};
    // Rebuilt at once, so a later update or undo never sees the cells the two tiles had before.
    RebuildOccupancy();
    listCardCanClick_ = tiles;
    history_.Clear();
    return true;
}

Board::Reaction Board::RandomRemainCard(const RandomRange& random, int layerCount)
{
    history_.Clear();
    std::vector<int> tiles = TilesLayerByLayer();
    // Stacks never reach past the containers the covered check looks at.
    std::vector<Place> places = ReplacementPlaces(tiles.size(), random, std::min(layerCount, layerCount_));
    cardPerLayer_.assign(1, {});
    allCardTemplateHandler_.clear();
    for (size_t k = 0; k < tiles.size(); ++k) {
        CardBase& card = cards_[tiles[k]];
        card.CardLayer = places[k].layer;
        card.Position = places[k].cell;
        if (static_cast<size_t>(card.CardLayer) >= cardPerLayer_.size()) cardPerLayer_.resize(card.CardLayer + 1);
        cardPerLayer_[card.CardLayer].push_back(tiles[k]);
        allCardTemplateHandler_.push_back(tiles[k]);
    }
    RebuildOccupancy();
    return UpdateFree();
}

}  // namespace board
