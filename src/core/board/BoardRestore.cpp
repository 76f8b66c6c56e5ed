/*
 * Copies a board out to plain lists and builds one back from them. Restore checks the whole state
 * before it touches a member, so a refused state leaves the current board as it was. A restored
 * board has every CanClick false, so UpdateFree must run before the free flags mean anything.
 * RedoMatch steps forward through the undone matches that Restore hands to the history.
 */
#include <set>
#include <string>
#include <utility>

#include "core/board/Board.h"

namespace board {

namespace {

// Gives each check a one-line exit: stores the reason if the caller wants one and returns false
// for Restore to pass on.
bool Refuse(std::string* why, std::string reason)
{
    if (why) *why = std::move(reason);
    return false;
}

}  // namespace

BoardState Board::State() const
{
    BoardState state;
    state.tiles.reserve(cards_.size());
    for (size_t id = 0; id < cards_.size(); ++id) {
        const CardBase& card = cards_[id];
        state.tiles.push_back(
            {.face = card.CardIndex, .layer = card.CardLayer, .cell = card.Position, .onBoard = onBoard_[id] != 0});
    }
    state.cardPerLayer = cardPerLayer_;
    state.placed = allCardTemplateHandler_;
    // The history keeps a match as two parallel lists, so entry i of both makes one pair, oldest
    // first.
    for (size_t i = 0; i < history_.Depth(); ++i)
        state.matches.emplace_back(history_.FirstListCard()[i], history_.SecondListCard()[i]);
    state.undone = history_.Undone();
    return state;
}

bool Board::Restore(const BoardState& state, int layerCount, int faceCount, std::string* why)
{
    const int count = static_cast<int>(state.tiles.size());
    // Ids are indices into the tile list, so this has to pass before any id from the state is used
    // as a subscript.
    auto known = [count](int id) { return id >= 0 && id < count; };
    if (layerCount < 1 || faceCount < 1) return Refuse(why, "no layers or no faces to place tiles with");
    int onBoard = 0;
    // Layer and cell pairs already taken by tiles on the board.
    std::set<std::pair<int, int>> cells;
    for (int id = 0; id < count; ++id) {
        const BoardState::Tile& tile = state.tiles[id];
        const std::string name = "tile " + std::to_string(id);
        if (tile.face < 0 || tile.face >= faceCount)
            return Refuse(why, name + " has face " + std::to_string(tile.face));
        if (tile.layer < 0 || tile.layer >= layerCount)
            return Refuse(why, name + " is on layer " + std::to_string(tile.layer));
        // With 20 columns and 1000 rows the last accepted cell is 19999.
        if (tile.cell < 0 || tile.cell >= kGridWidth * kMaxRows)
            return Refuse(why, name + " is in cell " + std::to_string(tile.cell));
        // A tile off the board keeps its last cell but does not occupy it, so it may share that
        // cell with another tile.
        if (!tile.onBoard) continue;
        ++onBoard;
        if (!cells.emplace(tile.layer, tile.cell).second)
            return Refuse(why, name + " shares its cell with another tile");
    }
    if (static_cast<int>(state.cardPerLayer.size()) > layerCount) return Refuse(why, "more layer lists than layers");
    std::set<int> listed;
    for (size_t layer = 0; layer < state.cardPerLayer.size(); ++layer)
        for (int id : state.cardPerLayer[layer]) {
            if (!known(id) || !state.tiles[id].onBoard || state.tiles[id].layer != static_cast<int>(layer))
                return Refuse(
                    why, "layer " + std::to_string(layer) + " lists tile " + std::to_string(id) + " that is not on it");
            if (!listed.insert(id).second) return Refuse(why, "tile " + std::to_string(id) + " is listed twice");
        }
    // Every listed id is distinct and on the board by now, so equal counts prove that no board
    // tile was left out.
    if (static_cast<int>(listed.size()) != onBoard) return Refuse(why, "a tile on the board is on no layer list");
    std::set<int> placed;
    for (int id : state.placed)
        if (!known(id) || !placed.insert(id).second)
            return Refuse(why, "the placed tiles name tile " + std::to_string(id) + " wrongly");
    // The placed list may also name tiles that have left the board, so only this direction is
    // checked.
    for (int id : listed)
        if (!placed.count(id)) return Refuse(why, "tile " + std::to_string(id) + " is on the board but not placed");
    // Shared by both checkPairs calls, so a tile can appear in one pair only across the matches
    // and the undone matches together.
    std::set<int> paired;
    auto checkPairs = [&](const std::vector<std::pair<int, int>>& pairs, bool onBoardWanted, const char* what) {
        for (const auto& [a, b] : pairs) {
            // The order matters: the range tests guard the subscripts after them, and the inserts
            // come last so that they run only for a pair that is otherwise sound.
            bool ok = known(a) && known(b) && a != b && state.tiles[a].face == state.tiles[b].face &&
                      state.tiles[a].onBoard == onBoardWanted && state.tiles[b].onBoard == onBoardWanted &&
                      paired.insert(a).second && paired.insert(b).second;
            if (!ok)
                return Refuse(
                    why, std::string(what) + " (" + std::to_string(a) + ", " + std::to_string(b) + ") does not hold");
        }
        return true;
    };
    // Matched tiles must be off the board, while tiles of an undone match must be back on it.
    if (!checkPairs(state.matches, false, "the match") || !checkPairs(state.undone, true, "the undone match"))
        return false;

    Clear();
    layerCount_ = layerCount;
    for (const BoardState::Tile& tile : state.tiles) {
        cards_.push_back({.CardIndex = tile.face, .CardLayer = tile.layer, .CanClick = false, .Position = tile.cell});
        onBoard_.push_back(tile.onBoard ? 1 : 0);
    }
    tilesOnBoard_ = onBoard;
    cardPerLayer_ = state.cardPerLayer;
    allCardTemplateHandler_ = state.placed;
    history_.Assign(state.matches, state.undone);
    // Reads both cardPerLayer_ and the cells in cards_, so it has to follow the filling of both.
    RebuildOccupancy();
    return true;
}

std::optional<std::pair<int, int>> Board::RedoMatch()
{
    // Only peeks, so the history does not move forward before the pair is known to be playable.
    std::optional<std::pair<int, int>> next = history_.PeekRedo();
    if (!next) return std::nullopt;
    if (!CanMatch(next->first, next->second)) {
        // Later redo steps build on this one, so the whole redo list goes when its next pair can
        // no longer be matched.
        history_.ClearRedo();
        return std::nullopt;
    }
    return history_.Redo();
}

}  // namespace board
