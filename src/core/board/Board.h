#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/board/BoardState.h"
#include "core/board/CardBase.h"
#include "core/board/Layout.h"
#include "core/board/MatchHistory.h"
#include "core/board/Occupancy.h"

namespace board {

// The board of one round without any view: tiles by id, what each layer still holds, the free
// tiles, the undo history, and the dealing, pairing, hint and shuffle steps that change them.
// Random draws come in from the caller. Operations on unknown ids do nothing (or answer false).
class Board {
public:
    // What the game must do after a free-tile update: win (no free tile, so the board is empty),
    // refresh the overlays (a free pair exists) or start the automatic shuffle (no free pair).
    enum class Reaction { Empty, HasPair, NoPair };

    // A hinted pair: `chosen` and its partner, the first free tile with the same face.
    struct Hint {
        int chosen;
        int partner;
    };

    // InitListCard + LoopCreateMap: creates floor(N / 2) pairs (face of pair k = k mod faceCount),
    // then deals slot by slot drawing from the pool; leaves occupancy rebuilt but no tile free yet.
    // False, with the board left empty, when the layout cannot be dealt: lists of unequal or odd
    // length, x outside 1..20, y outside 1..kMaxRows, z outside 0..layerCount-1, no faces.
    // An empty layout deals an empty board.
    bool Deal(const Layout& layout, int faceCount, int layerCount, const RandomRange& random);
    // Rebuilds CardPerLayerIndex from CardPerLayer, layer by layer.
    void RebuildOccupancy();
    // The free-tile update without its reactions: sets CanClick of every tile on the board and
    // rebuilds ListCardCanClick (layer order, then CardPerLayer order). Answers the reaction due.
    Reaction UpdateFree();
    // Whether a tile on a higher layer below LayerCount() overlaps tile `id`.
    bool IsCovered(int id) const;
    // Whether CardPerLayerIndex[layer] holds a cell overlapping tile `id`; false for a missing layer.
    bool CheckCardInTopLayer(int id, int layer) const;
    // Whether tile `id` is closed on both sides among `positions` (its own layer's cells).
    bool CheckCardInLayer(int id, const std::vector<int>& positions) const;
    // True when no two free tiles share a face (also for no free tile).
    bool OnCheckLose() const;
    // Number of distinct matchable pairs among the free tiles.
    int PairsAvailable() const;
    // SortMapBeforePlay, also one shuffle pass: free tiles i and i + h (h = half the free count)
    // get one face drawn from the faces on the board, every other tile one of what is left.
    // Answers the ids whose face was (re)assigned, in assignment order.
    std::vector<int> PairFaces(const RandomRange& random);
    // Whether `a` and `b` form a match now: different tiles, both on the board, both free, same face.
    bool CanMatch(int a, int b) const;
    // DisappearCard's bookkeeping: takes tile `id` off its layer's cells and list and off the free
    // list. Its CanClick is left as it was (the tile still shows undarkened in the tray).
    void Remove(int id);
    // AppearCard's bookkeeping: its cell is occupied again and it goes to the end of its layer's
    // list. Run UpdateFree after it. Nothing when the tile is already on the board.
    void PutBack(int id);
    // Undo history.
    void PushMatch(int first, int second);
    // The newest match, taken off the history; nullopt when it is empty.
    std::optional<std::pair<int, int>> PopMatch();
    // Redo: the newest match undo took back, made again on the history when both tiles can still
    // be matched; otherwise the undone matches are dropped. nullopt when there is nothing to redo.
    std::optional<std::pair<int, int>> RedoMatch();
    // Empties the undo history and the undone matches.
    void ClearHistory();
    size_t HistoryDepth() const;
    size_t RedoDepth() const { return history_.RedoDepth(); }
    const MatchHistory& History() const { return history_; }
    // The hint walk over the free list, stepping `curShowHint` forward (see the hint button):
    // resets it to -1 at the end of the list, chooses the first candidate after it or else the
    // last one before, then adds 1. nullopt when no free tile repeats a face.
    std::optional<Hint> FindHint(int& curShowHint) const;
    // End-game of the shuffle: the two tiles left go side by side at cells 149 and 151 of layer 0,
    // the second with the first's face, as the only layer, both free; the history is emptied.
    // False, changing nothing, unless exactly two tiles are on the board.
    bool TwoTileLayout();
    // RandomRemainCard: empties the history and re-places every tile on the board on layer 0 at
    // non-overlapping cells drawn from 1..225. When those run out, the rest are stacked exactly
    // on tiles already placed (layers 1 .. min(layerCount, LayerCount()) - 1), then laid on layer 0 below row 11,
    // so no tile leaves play. Then rebuilds occupancy and answers the reaction of UpdateFree.
    Reaction RandomRemainCard(const RandomRange& random, int layerCount);

    // The board as plain lists (a stored round).
    BoardState State() const;
    // Replaces the board with `state` for `layerCount` layer containers and `faceCount` faces and
    // rebuilds the occupancy; run UpdateFree after it. False, with `why` set and the board left as
    // it was, when the state does not hold together: a face, layer or cell out of range, a tile
    // listed on the wrong layer, twice, or not at all, two tiles in one cell, a match whose tiles
    // differ in face or are still on the board, a redo whose tiles are not.
    bool Restore(const BoardState& state, int layerCount, int faceCount, std::string* why);

    // State, with the names the game uses.
    const std::vector<CardBase>& Cards() const { return cards_; }  // by id
    // Tile `id`; an unknown id answers a blank record.
    const CardBase& Card(int id) const;
    bool OnBoard(int id) const;
    int TileCount() const { return static_cast<int>(cards_.size()); }  // tiles created
    int TilesOnBoard() const { return tilesOnBoard_; }
    const std::vector<std::vector<int>>& CardPerLayer() const { return cardPerLayer_; }  // ids per layer
    const std::vector<std::vector<int>>& CardPerLayerIndex() const { return occupancy_.Lists(); }
    const std::vector<int>& ListCardCanClick() const { return listCardCanClick_; }
    // Every placed tile, in placement order; matched tiles stay in it until a re-placement.
    const std::vector<int>& AllCardTemplateHandler() const { return allCardTemplateHandler_; }
    // Faces of ListCardCanClick, in its order.
    std::vector<int> FreeFaces() const;
    int LayerCount() const { return layerCount_; }  // layer containers given to Deal

private:
    bool Known(int id) const { return id >= 0 && static_cast<size_t>(id) < cards_.size(); }
    bool ClosedBothSides(const CardBase& card) const;
    void Clear();
    // Every tile on the board, layer by layer, in list order.
    std::vector<int> TilesLayerByLayer() const;
    void SetOnBoard(int id, bool onBoard);

    std::vector<CardBase> cards_;
    std::vector<char> onBoard_;  // by id
    int tilesOnBoard_ = 0;
    int layerCount_ = 0;
    std::vector<std::vector<int>> cardPerLayer_;
    Occupancy occupancy_;
    std::vector<int> listCardCanClick_;
    std::vector<int> allCardTemplateHandler_;
    MatchHistory history_;
};

}  // namespace board
