// The driver's view of the round: mode, level, status, clock, hints, undo and redo depth, the selection,
// the free pairs and every placed tile with the point a tap must land on to pick it.
#include <nlohmann/json.hpp>

#include "core/CardTemplateController.h"
#include "core/PlayGameController.h"
#include "core/SceneManager.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace {

// The face sits up and left of the tile picture's centre (the sides show right and below it):
// 7 of 128 x 160 sprite pixels, in the tile's own units.
constexpr float kFaceOffsetX = -7.0f / 128, kFaceOffsetY = 7.0f / 160;

const char* StatusName(PlayGameController::GameStatus status)
{
    switch (status) {
        case PlayGameController::GameStatus::Win:
            return "Win";
        case PlayGameController::GameStatus::Pause:
            return "Pause";
        default:
            return "Normal";
    }
}

// Reference-canvas point (1080 x 1920, origin top-left) of a world point.
engine::Vec2 ReferencePoint(engine::Vec2 world)
{
    engine::Vec2 screen = engine::Canvas::WorldToScreen(world);
    float width = static_cast<float>(engine::Screen::width()), height = static_cast<float>(engine::Screen::height());
    return {width > 0 ? screen.x * 1080 / width : 0, height > 0 ? screen.y * 1920 / height : 0};
}

// The world point of the centre of tile `tile`'s face.
engine::Vec2 FaceCentre(const engine::GameObject& tile)
{
    engine::Rect rect = tile.LocalRect();
    engine::Vec2 local{rect.x + rect.w * (0.5f + kFaceOffsetX), rect.y + rect.h * (0.5f + kFaceOffsetY)};
    return tile.LocalToWorld().Apply(local);
}

}  // namespace

std::string PlayGameController::BoardJson() const
{
    using nlohmann::ordered_json;
    SceneManager* game = SceneManager::instance;
    ordered_json out;
    out["mode"] = game && game->m_GameMode == SceneManager::GameMode::Daily ? "Daily" : "Arcade";
    out["level"] = CurrentLevel;
    out["tileSet"] = TileSetInUse;
    out["status"] = StatusName(CurrentStatus);
    out["time"] = clock_.Seconds();
    out["hints"] = game ? game->GetHint() : 0;
    out["undo"] = board_.HistoryDepth();
    out["redo"] = board_.RedoDepth();
    out["selected"] = isSelected && preSelectedCard ? ordered_json(board::TileName(preSelectedCard->CurrentCard))
                                                    : ordered_json(nullptr);
    out["pairs"] = board_.PairsAvailable();
    ordered_json tiles = ordered_json::array();
    for (int id : board_.AllCardTemplateHandler()) {
        const board::CardBase& card = board_.Card(id);
        engine::Vec2 point{};
        if (engine::GameObject* tile = boardView_.Tile(id)) point = ReferencePoint(FaceCentre(*tile));
        tiles.push_back({{"name", board::TileName(id)},
                         {"face", card.CardIndex},
                         {"layer", card.CardLayer},
                         {"cell", card.Position},
                         {"free", board_.OnBoard(id) && card.CanClick},
                         {"onBoard", board_.OnBoard(id)},
                         {"x", point.x},
                         {"y", point.y}});
    }
    out["tiles"] = std::move(tiles);
    return out.dump();
}
