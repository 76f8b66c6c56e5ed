#include "core/BoardView.h"

#include <algorithm>
#include <cmath>

#include "core/BoardPan.h"
#include "core/CardTemplateController.h"
#include "core/board/BoardFit.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"

namespace {
// A mismatch shake: its length, its widest swing in canvas units and its number of swings.
constexpr float kShakeSeconds = 0.32f, kShakeWidth = 9, kShakeSwings = 3;
}  // namespace

engine::GameObject* BoardView::Layer(int layer, const Parts& parts) const
{
    if (!parts.layers || layer < 0 || static_cast<size_t>(layer) >= parts.layers->size()) return nullptr;
    return (*parts.layers)[size_t(layer)];
}

int BoardView::LayerCount() const
{
    Parts parts = host_.BoardParts();
    return parts.layers ? static_cast<int>(parts.layers->size()) : 0;
}

engine::GameObject* BoardView::Tile(int id) const
{
    return id >= 0 && static_cast<size_t>(id) < tiles_.size() ? tiles_[size_t(id)] : nullptr;
}

CardTemplateController* BoardView::View(int id) const
{
    engine::GameObject* tile = Tile(id);
    return tile ? tile->GetComponent<CardTemplateController>() : nullptr;
}

void BoardView::CreateTiles()
{
    const board::Board& model = host_.Board();
    Parts parts = host_.BoardParts();
    tiles_.assign(model.TileCount(), nullptr);
    if (!parts.prototype) return;
    for (int id : model.AllCardTemplateHandler()) {
        // The prototype's view already points at the play screen; the copy keeps it.
        engine::GameObject* tile =
            engine::GameObject::Instantiate(parts.prototype, Layer(model.Card(id).CardLayer, parts));
        tile->SetName(board::TileName(id));
        tile->SetActive(true);
        tiles_[size_t(id)] = tile;
        if (auto* view = tile->GetComponent<CardTemplateController>()) view->CurrentCard = id;
        PlaceAtCell(id);
        ShowFace(id);
    }
}

void BoardView::DestroyTiles()
{
    for (engine::GameObject* tile : tiles_)
        if (tile) engine::GameObject::Destroy(tile);
    tiles_.clear();
}

engine::Vec3 BoardView::CellPosition(int cell) const
{
    Parts parts = host_.BoardParts();
    int column = cell % board::kGridWidth, row = cell / board::kGridWidth;
    return {parts.startX + parts.width * column, parts.startY - parts.height * row, 0};
}

void BoardView::PlaceAtCell(int id)
{
    CardTemplateController* view = View(id);
    if (!view) return;
    const board::CardBase& card = host_.Board().Card(id);
    engine::GameObject* tile = view->gameObject();
    if (engine::GameObject* layer = Layer(card.CardLayer, host_.BoardParts())) tile->SetParent(layer);
    tile->SetLocalScale(1);
    tile->SetLocalPosition(CellPosition(card.Position));
    view->IgnoreClick(false);
}

bool BoardView::ReturnToLayer(int id)
{
    engine::GameObject* tile = Tile(id);
    engine::GameObject* layer = tile ? Layer(host_.Board().Card(id).CardLayer, host_.BoardParts()) : nullptr;
    if (!layer) return false;
    engine::Vec3 world = tile->position();
    tile->SetParent(layer);
    tile->SetPosition(world);
    RestoreDrawOrder(id);
    return true;
}

void BoardView::RestoreDrawOrder(int id)
{
    engine::GameObject* tile = Tile(id);
    engine::GameObject* layer = tile ? tile->parent() : nullptr;
    if (!layer) return;
    const std::vector<int>& placed = host_.Board().AllCardTemplateHandler();
    auto rank = [&placed](int tileId) { return std::find(placed.begin(), placed.end(), tileId) - placed.begin(); };
    const auto own = rank(id);
    int index = 0;
    for (size_t i = 0; i < layer->childCount(); ++i) {
        engine::GameObject* child = layer->GetChild(i);
        if (child == tile) continue;
        auto* other = child->GetComponent<CardTemplateController>();
        if (other && rank(other->CurrentCard) > own) break;
        ++index;
    }
    tile->SetSiblingIndex(index);
}

void BoardView::ParkInTray(int id)
{
    CardTemplateController* view = View(id);
    if (!view) return;
    Parts parts = host_.BoardParts();
    engine::GameObject* tile = view->gameObject();
    view->IgnoreClick(true);
    if (parts.tray) tile->SetParent(parts.tray);
    tile->SetLocalScale(1);
    // The pair's first tile rests left: ids are dealt in pairs, so the even one stands for it.
    engine::GameObject* rest = id % 2 == 0 ? parts.rest1 : parts.rest2;
    if (rest) tile->SetLocalPosition(rest->localPosition());
}

void BoardView::ShowFace(int id)
{
    if (CardTemplateController* view = View(id)) view->ResetImageCardIndex();
}

void BoardView::Shake(int id)
{
    CardTemplateController* view = View(id);
    if (!view) return;
    engine::GameObject* tile = view->gameObject();
    engine::Tweens::KillTarget(tile);
    std::weak_ptr<engine::GameObject> weak = tile->Weak();
    // Where the tile rests; a tile that moved off its cell (flying, in the tray) is not ours to move.
    auto atRest = [this, id, weak]() -> engine::GameObject* {
        auto t = weak.lock();
        const board::Board& model = host_.Board();
        if (!t || t->IsDestroyed() || !model.OnBoard(id)) return nullptr;
        engine::GameObject* layer = Layer(model.Card(id).CardLayer, host_.BoardParts());
        if (!layer || t->parent() != layer) return nullptr;
        return t.get();
    };
    const engine::Vec3 rest = CellPosition(host_.Board().Card(id).Position);
    engine::Tweens::Value(0, 1, kShakeSeconds,
                          [atRest, rest](float t) {
                              if (engine::GameObject* tile = atRest()) {
                                  const float swing = kShakeWidth * (1 - t) * std::sin(t * kShakeSwings * 6.2831853f);
                                  tile->SetLocalPosition({rest.x + swing, rest.y, rest.z});
                              }
                          })
        ->SetTarget(tile)
        .OnComplete([atRest, rest] {
            if (engine::GameObject* tile = atRest()) tile->SetLocalPosition(rest);
        });
}

void BoardView::ApplyFree()
{
    const board::Board& model = host_.Board();
    for (const auto& layer : model.CardPerLayer())
        for (int id : layer)
            if (CardTemplateController* view = View(id)) view->LockClick(!model.Card(id).CanClick);
    host_.FreeTilesShown();
}

void BoardView::HightLightAll()
{
    for (int id : host_.Board().AllCardTemplateHandler())
        if (CardTemplateController* view = View(id)) view->HightLight();
}

void BoardView::Fit(const board::Layout& layout)
{
    // The tiles fill the space between the top bar and the toolbar rather than following the
    // size table of the layouts, which left a small board small on any screen.
    const board::ScreenFit fit = board::FitToArea(layout, LayerCount());
    Restore(fit.scale, fit.rootX, fit.rootY, fit.panX, fit.panY);
}

void BoardView::Restore(float scale, float x, float y, float panX, float panY)
{
    Parts parts = host_.BoardParts();
    scale_ = scale;
    if (parts.layers)
        for (engine::GameObject* layer : *parts.layers)
            if (layer) layer->SetLocalScale(scale);
    for (engine::GameObject* frame : {parts.selected, parts.frame1, parts.frame2})
        if (frame) frame->SetLocalScale(scale);
    if (!parts.table) return;
    parts.table->SetLocalPosition({x, y, 0});
    if (auto* pan = parts.table->GetComponent<BoardPan>()) pan->SetBounds({x, y, 0}, panX, panY);
}

void BoardView::ResetLayerScale()
{
    Parts parts = host_.BoardParts();
    if (parts.layers)
        for (engine::GameObject* layer : *parts.layers)
            if (layer) layer->SetLocalScale(1);
}
