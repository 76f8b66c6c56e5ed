#include "core/board/Board.h"

#include <algorithm>

namespace board {

std::vector<int> Board::PairFaces(const RandomRange& random)
{
    std::vector<int> faces;
    for (int id : TilesLayerByLayer()) faces.push_back(cards_[id].CardIndex);

    std::vector<int> assigned;
    std::vector<char> paired(cards_.size(), 0);
    size_t half = listCardCanClick_.size() / 2;
    for (size_t i = 0; i < half && !faces.empty(); ++i) {
        int drawn = Draw(random, 0, static_cast<int>(faces.size()));
        int face = faces[drawn];
        faces.erase(faces.begin() + drawn);
        // Faces on the board come in pairs, so a second one is there; without it the pool shrinks
        // by one only and the last tiles keep their faces rather than draw from an empty pool.
        auto partner = std::find(faces.begin(), faces.end(), face);
        if (partner != faces.end()) faces.erase(partner);
        for (int id : {listCardCanClick_[i], listCardCanClick_[i + half]}) {
            cards_[id].CardIndex = face;
            paired[id] = 1;
            assigned.push_back(id);
        }
    }
    for (int id : TilesLayerByLayer()) {
        if (paired[id] || faces.empty()) continue;
        int drawn = Draw(random, 0, static_cast<int>(faces.size()));
        cards_[id].CardIndex = faces[drawn];
        faces.erase(faces.begin() + drawn);
        assigned.push_back(id);
    }
    return assigned;
}

}  // namespace board
