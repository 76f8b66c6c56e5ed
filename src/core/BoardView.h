#pragma once
#include "core/board/Layout.h"
#include "engine/Math.h"

class PlayGameController;
class CardTemplateController;

// The tiles on screen: one object per tile of the round's board, copied from the prototype into
// the layer containers at their cells, with the overlays following the free flags and the board
// scaled and placed to fit the play area.
class BoardView {
public:
    explicit BoardView(PlayGameController& play) : play_(play) {}

    // Creates the round's tile objects (AllCard, by tile id) at their cells, in placement order.
    void CreateTiles();
    // Destroys every tile object of the round.
    void DestroyTiles();
    // The local position of `cell` in a layer container.
    engine::Vec3 CellPosition(int cell) const;
    // Puts tile `id` into its layer's container at its cell, at scale 1, its face taking taps.
    void PlaceAtCell(int id);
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
    // Every layer container back at scale 1 (after a re-placement on one layer).
    void ResetLayerScale();
    // The tile view of `id`, or null.
    CardTemplateController* View(int id) const;

private:
    PlayGameController& play_;
};
