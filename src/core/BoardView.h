#pragma once
#include <vector>

#include "core/board/Board.h"
#include "core/board/Layout.h"
#include "engine/Math.h"

namespace engine {
class GameObject;
}
class CardTemplateController;

// The tiles on screen: one object per tile of the round's board, copied from the prototype into
// the layer containers at their cells, with the overlays following the free flags and the board
// scaled and placed to fit the play area. It owns the tile objects and the board's scale.
class BoardView {
public:
    // The scene objects the tiles are drawn with (set in the scene; any may be null).
    struct Parts {
        engine::GameObject* prototype = nullptr;                   // TemplateCard
        const std::vector<engine::GameObject*>* layers = nullptr;  // TemplateGroup, bottom first
        engine::GameObject* table = nullptr;                       // TableCard, the board root
        engine::GameObject* selected = nullptr;                    // the selection frame
        engine::GameObject* frame1 = nullptr;                      // the two hint frames
        engine::GameObject* frame2 = nullptr;
        engine::GameObject* tray = nullptr;   // AnimHolder
        engine::GameObject* rest1 = nullptr;  // Pos1, Pos2: the tray's places
        engine::GameObject* rest2 = nullptr;
        float startX = 0, startY = 0;  // cell (0, 0)
        float width = 0, height = 0;   // per half-tile of x and of y
    };
    // What the view reads of the round, and whom it tells that the free tiles changed.
    class Host {
    public:
        virtual ~Host() = default;
        virtual const board::Board& Board() const = 0;
        virtual Parts BoardParts() const = 0;
        // The free flags were drawn again (the pairs-left counter follows).
        virtual void FreeTilesShown() = 0;
    };

    explicit BoardView(Host& host) : host_(host) {}

    // Creates the round's tile objects (by tile id) at their cells, in placement order.
    void CreateTiles();
    // Destroys every tile object of the round.
    void DestroyTiles();
    // The tile objects by tile id (null where none was made).
    const std::vector<engine::GameObject*>& Tiles() const { return tiles_; }
    // The object of tile `id`, or null.
    engine::GameObject* Tile(int id) const;
    // The local position of `cell` in a layer container.
    engine::Vec3 CellPosition(int cell) const;
    // Puts tile `id` into its layer's container at its cell, at scale 1, its face taking taps.
    void PlaceAtCell(int id);
    // Puts tile `id` back into its layer's container where it stands in the world (a tile coming
    // back from the tray), in its draw order; false when its layer has no container.
    bool ReturnToLayer(int id);
    // Puts tile `id` back among its layer's tiles in placement order, so that a tile an undo brings
    // back is drawn under its right and lower neighbours again, as when it was dealt.
    void RestoreDrawOrder(int id);
    // Puts matched tile `id` in the tray, where its flight would have left it, taking no taps.
    void ParkInTray(int id);
    // Shows tile `id`'s face sprite.
    void ShowFace(int id);
    // Shakes tile `id` sideways for a moment (a mismatch); it ends at its cell, and leaves alone
    // a tile that left the board meanwhile.
    void Shake(int id);
    // Locks or unlocks every tile on the board after a free-tile update, and counts the pairs left.
    void ApplyFree();
    // Refreshes the overlay of every placed tile.
    void HightLightAll();
    // Layer containers' scale, the frames' scale, the board root's position and its pan for
    // `layout`: as large as the play area allows, never below a finger's size.
    void Fit(const board::Layout& layout);
    // The layer containers and frames at `scale`, the root at (`x`, `y`) and free to pan by
    // `panX`, `panY` either way (a kept board: shown where it was kept, no pan carried over).
    void Restore(float scale, float x, float y, float panX = 0, float panY = 0);
    // Every layer container back at scale 1 (after a re-placement on one layer).
    void ResetLayerScale();
    // The layer containers' scale (boardScale).
    float Scale() const { return scale_; }
    // The tile view of `id`, or null.
    CardTemplateController* View(int id) const;
    // How many layer containers the board has.
    int LayerCount() const;

private:
    engine::GameObject* Layer(int layer, const Parts& parts) const;

    Host& host_;
    std::vector<engine::GameObject*> tiles_;
    float scale_ = 1;
};
