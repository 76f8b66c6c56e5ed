#pragma once
#include <memory>

#include "core/board/CardBase.h"
#include "engine/Component.h"

namespace engine {
class Image;
struct Sprite;
}  // namespace engine
class PlayGameController;

// The view of one tile: its face picture, which receives the player's taps, and the overlay that
// darkens it while it is blocked. The tile's record lives in the round's board model; the view
// knows it by id.
class CardTemplateController : public engine::Cloneable<CardTemplateController> {
public:
    PlayGameController* MainController = nullptr;  // set on the prototype
    int CurrentCard = -1;                          // tile id in the round's board, -1 on the prototype
    engine::Image* CardIndex = nullptr;            // the face; its button reports taps
    engine::Image* Block = nullptr;                // darkening overlay; catches taps while locked
    // The overlay's pictures: the white tile shape, dimmed over a blocked tile, and the face
    // light over a free one (set on the prototype; every set shares them).
    std::shared_ptr<const engine::Sprite> ShapeSprite, LightSprite;

    // The tile's record in the board (a blank record for the prototype).
    const board::CardBase& Card() const;
    // Shows the tile free (lit, taps pass through) or blocked (dimmed, the overlay catches taps).
    void LockClick(bool lockClick);
    // Sets the overlay colour from the tile's free flag, leaving tap handling as it is.
    void HightLight();
    // Shows the round's sprite for the tile's face.
    void ResetImageCardIndex();
    // Lets the face receive taps exactly when `ignore` is false.
    void IgnoreClick(bool ignore);

    // Repoints the face and overlay at the copy's own children and rebinds their taps to the copy.
    void RemapReferences(const engine::CloneMap& map) override;
    // Binds the face and overlay buttons to this tile (the prototype does it once in the scene).
    void BindButtons();

private:
    // The overlay's picture and colour for a free or a blocked tile.
    void ShowOverlay(bool free);
};
