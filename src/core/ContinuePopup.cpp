#include "core/ContinuePopup.h"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "core/RoundResume.h"
#include "core/TileSets.h"
#include "core/board/Board.h"
#include "core/board/BoardFit.h"
#include "engine/Image.h"
#include "ui/PlaySound.h"
#include "ui/SoundManager.h"

using board::BoardGeometry;

namespace {

// Blocked tiles in the picture: as darkened as on the board, without the overlay.
constexpr float kBlockedShade = 0.45f;

}  // namespace

void ContinuePopup::Fill(const SavedRound& round, const std::string& text)
{
    if (titleText) titleText->SetText(text);
    DrawPreview(round);
}

void ContinuePopup::DrawPreview(const SavedRound& round)
{
    previewTiles_ = 0;
    if (!preview) return;
    // The free flags follow from the tiles; the model works them out as the board would.
    board::Board model;
    int faces = std::numeric_limits<int>::max();
    if (!model.Restore(round.board, BoardGeometry::LayerCount, faces, nullptr)) return;
    model.UpdateFree();

    const TileSets::SpriteList* sprites = &TileSets::Of(round.tileSet);

    // Board units: a cell is half a tile, each layer sits a little up and left of the one below.
    auto at = [](const board::CardBase& card) {
        int column = card.Position % board::kGridWidth, row = card.Position / board::kGridWidth;
        return engine::Vec2{column * BoardGeometry::WidthPerCard + card.CardLayer * BoardGeometry::LayerOffsetX,
                            -row * BoardGeometry::HeightPerCard + card.CardLayer * BoardGeometry::LayerOffsetY};
    };
    std::vector<int> order;  // bottom layer first, each layer in placement order, as the board draws
    for (int layer = 0; layer < static_cast<int>(model.CardPerLayer().size()); ++layer)
        for (int id : model.AllCardTemplateHandler())
            if (model.OnBoard(id) && model.Card(id).CardLayer == layer) order.push_back(id);
    if (order.empty()) return;
    float minX = std::numeric_limits<float>::max(), maxX = -minX, minY = minX, maxY = -minX;
    for (int id : order) {
        engine::Vec2 p = at(model.Card(id));
        minX = std::min(minX, p.x - BoardGeometry::TileWidth / 2);
        maxX = std::max(maxX, p.x + BoardGeometry::TileWidth / 2);
        minY = std::min(minY, p.y - BoardGeometry::TileHeight / 2);
        maxY = std::max(maxY, p.y + BoardGeometry::TileHeight / 2);
    }
    float scale = std::min({previewSize.x / (maxX - minX), previewSize.y / (maxY - minY), 1.0f});
    engine::Vec2 centre{(minX + maxX) / 2, (minY + maxY) / 2};
    for (int id : order) {
        const board::CardBase& card = model.Card(id);
        engine::Vec2 p = at(card);
        engine::GameObject* tile = engine::GameObject::CreateUI(
            board::TileName(id), preview, {BoardGeometry::TileWidth * scale, BoardGeometry::TileHeight * scale});
        tile->SetLocalPosition({(p.x - centre.x) * scale, (p.y - centre.y) * scale, 0});
        auto* image = tile->AddComponent<engine::Image>();
        image->raycastTarget = false;
        if (sprites && card.CardIndex >= 0 && static_cast<size_t>(card.CardIndex) < sprites->size() &&
            (*sprites)[card.CardIndex])
            image->sprite = (*sprites)[card.CardIndex];
        else
            image->color = {1, 0.97f, 0.88f, 1};
        if (!card.CanClick) {
            engine::Color c = image->color;
            image->color = {c.r * kBlockedShade, c.g * kBlockedShade, c.b * kBlockedShade, c.a};
        }
        ++previewTiles_;
    }
}

void ContinuePopup::OnContinueClick()
{
    PlaySound(SoundManager::Click);
    // The board set-up cancels every tween: the pop-up closes after it, so its fade-out runs.
    if (RoundResume::instance) RoundResume::instance->Continue();
    Close();
}

void ContinuePopup::OnDeclineClick()
{
    PlaySound(SoundManager::Click);
    if (RoundResume::instance) RoundResume::instance->Decline();
    Close();
}

void ContinuePopup::RemapReferences(const engine::CloneMap& map)
{
    titleText = map.Map(titleText);
    preview = map.Map(preview);
}

std::string ContinuePopup::DescribeJson() const
{
    return nlohmann::json{{"title", titleText ? titleText->text : ""}, {"previewTiles", previewTiles_}}.dump();
}
