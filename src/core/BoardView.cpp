/*
 * Builds, places and restyles the tile objects of a round from the board model. The objects are
 * held in the controller's AllCard, indexed by tile id, and the per-tile methods reach them
 * through View(), so a missing tile is skipped. CreateTiles() has to fill AllCard before those
 * methods can do anything, and DestroyTiles() empties it. Cells, layers and free flags are read
 * from the model and not changed here.
 */
#include "core/BoardView.h"

#include <algorithm>
#include <cmath>

#include "core/BoardPan.h"
#include "core/CardTemplateController.h"
#include "core/PlayGameController.h"
#include "core/board/BoardFit.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"

namespace {
// A mismatch shake: its length, its widest swing in canvas units and its number of swings.
constexpr float kShakeSeconds = 0.32f, kShakeWidth = 9, kShakeSwings = 3;
}  // namespace

// Null for an id out of range, an empty slot or an object without the tile component.
CardTemplateController* BoardView::View(int id) const
{
    if (id < 0 || static_cast<size_t>(id) >= play_.AllCard.size() || !play_.AllCard[id]) return nullptr;
    return play_.AllCard[id]->GetComponent<CardTemplateController>();
}

void BoardView::CreateTiles()
{
    const board::Board& model = play_.Board();
    // Old pointers are dropped here, not destroyed, so DestroyTiles() has to come before a second
    // deal.
    play_.AllCard.assign(model.TileCount(), nullptr);
    if (!play_.TemplateCard) return;
    for (int id : model.AllCardTemplateHandler()) {
        int layer = model.Card(id).CardLayer;
        engine::GameObject* container = layer >= 0 && static_cast<size_t>(layer) < play_.TemplateGroup.size()
                                            ? play_.TemplateGroup[layer]
                                            : nullptr;
        engine::GameObject* tile = engine::GameObject::Instantiate(play_.TemplateCard, container);
        tile->SetName(board::TileName(id));
        tile->SetActive(true);
        // PlaceAtCell() and ShowFace() find the tile through this slot, and the face needs the two
        // fields set below, so both calls come last.
        play_.AllCard[id] = tile;
        if (auto* view = tile->GetComponent<CardTemplateController>()) {
            view->MainController = &play_;
            view->CurrentCard = id;
        }
        PlaceAtCell(id);
        ShowFace(id);
    }
}

void BoardView::DestroyTiles()
{
    for (engine::GameObject* tile : play_.AllCard)
        if (tile) engine::GameObject::Destroy(tile);
    play_.AllCard.clear();
}

engine::Vec3 BoardView::CellPosition(int cell) const
{
    // Cells are numbered row by row and y falls as the row grows, so cell kGridWidth + 2, column 2
    // of row 1, has y = StartPosY - HeightPerCard.
    int column = cell % board::kGridWidth, row = cell / board::kGridWidth;
    return {play_.StartPosX + play_.WidthPerCard * column, play_.StartPosY - play_.HeightPerCard * row, 0};
}

void BoardView::PlaceAtCell(int id)
{
    CardTemplateController* view = View(id);
    if (!view) return;
    const board::CardBase& card = play_.Board().Card(id);
    engine::GameObject* tile = view->gameObject();
    // The parent is set before scale and position, which are relative to it.
    if (card.CardLayer >= 0 && static_cast<size_t>(card.CardLayer) < play_.TemplateGroup.size())
        tile->SetParent(play_.TemplateGroup[card.CardLayer]);
    tile->SetLocalScale(1);
    tile->SetLocalPosition(CellPosition(card.Position));
    view->IgnoreClick(false);
}

// Counts the siblings up to the first tile placed later than this one and takes that index. With
// placement order 4, 7, 9 and children 4, 9, 7, tile 7 passes 4, stops at 9 and lands at index 1.
// The tile must already be in its layer's container, and the other tiles there in order.
void BoardView::RestoreDrawOrder(int id)
{
    CardTemplateController* view = View(id);
    engine::GameObject* tile = view ? view->gameObject() : nullptr;
    engine::GameObject* layer = tile ? tile->parent() : nullptr;
    if (!layer) return;
    const std::vector<int>& placed = play_.Board().AllCardTemplateHandler();
    auto rank = [&placed](int tileId) { return std::find(placed.begin(), placed.end(), tileId) - placed.begin(); };
    const auto own = rank(id);
    int index = 0;
    for (size_t i = 0; i < layer->childCount(); ++i) {
        engine::GameObject* child = layer->GetChild(i);
        if (child == tile) continue;
        auto* other = child->GetComponent<CardTemplateController>();
        // A child that is no tile does not stop the count.
        if (other && rank(other->CurrentCard) > own) break;
        ++index;
    }
    tile->SetSiblingIndex(index);
}

void BoardView::ParkInTray(int id)
{
    CardTemplateController* view = View(id);
    if (!view) return;
    engine::GameObject* tile = view->gameObject();
    // The face stops taking taps; PlaceAtCell() turns them on again.
    view->IgnoreClick(true);
    if (play_.AnimHolder) tile->SetParent(play_.AnimHolder);
    tile->SetLocalScale(1);
    // The pair's first tile rests left: ids are dealt in pairs, so the even one stands for it.
    engine::GameObject* rest = id % 2 == 0 ? play_.Pos1 : play_.Pos2;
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
    // An earlier shake must end first, or both would move the tile.
    engine::Tweens::KillTarget(tile);
    std::weak_ptr<engine::GameObject> weak = tile->Weak();
    // Where the tile rests; a tile that moved off its cell (flying, in the tray) is not ours to move.
    auto atRest = [this, id, weak]() -> engine::GameObject* {
        auto t = weak.lock();
        if (!t || t->IsDestroyed() || !play_.Board().OnBoard(id)) return nullptr;
        const int layer = play_.Board().Card(id).CardLayer;
        if (layer < 0 || static_cast<size_t>(layer) >= play_.TemplateGroup.size() ||
            t->parent() != play_.TemplateGroup[layer])
            return nullptr;
        return t.get();
    };
    // Taken from the cell rather than the tile's present place, which may be in mid-swing.
    const engine::Vec3 rest = CellPosition(play_.Board().Card(id).Position);
    engine::Tweens::Value(0, 1, kShakeSeconds,
                          [atRest, rest](float t) {
                              if (engine::GameObject* tile = atRest()) {
                                  // The swing fades to 0 as t reaches 1; at t = 1/12 the sine is 1
                                  // and the offset is 9 * 11/12 = 8.25 units.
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
    // Reads the CanClick flags as they stand, so the model's free update has to run first.
    for (const auto& layer : play_.Board().CardPerLayer())
        for (int id : layer)
            if (CardTemplateController* view = View(id)) view->LockClick(!play_.Board().Card(id).CanClick);
    play_.ShowPairsLeft();
}

void BoardView::HightLightAll()
{
    for (int id : play_.Board().AllCardTemplateHandler())
        if (CardTemplateController* view = View(id)) view->HightLight();
}

void BoardView::Fit(const board::Layout& layout)
{
    // The tiles fill the space between the top bar and the toolbar rather than following the
    // size table of the layouts, which left a small board small on any screen.
    const board::ScreenFit fit = board::FitToArea(layout, static_cast<int>(play_.TemplateGroup.size()));
    play_.boardScale = fit.scale;
    for (engine::GameObject* layer : play_.TemplateGroup)
        if (layer) layer->SetLocalScale(fit.scale);
    for (engine::GameObject* frame : {play_.Selected, play_.HightLight1, play_.HightLight2})
        if (frame) frame->SetLocalScale(fit.scale);
    if (!play_.TableCard) return;
    play_.TableCard->SetLocalPosition({fit.rootX, fit.rootY, 0});
    // SetBounds() also moves the board back to the centre, so a drag on the former layout does not
    // carry over.
    if (auto* pan = play_.TableCard->GetComponent<BoardPan>())
        pan->SetBounds({fit.rootX, fit.rootY, 0}, fit.panX, fit.panY);
}

void BoardView::ResetLayerScale()
{
    for (engine::GameObject* layer : play_.TemplateGroup)
        if (layer) layer->SetLocalScale(1);
}
