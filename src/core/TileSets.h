#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Resources.h"

namespace tilesets {

inline constexpr int kCount = 7;

// The style 0..6 that the stored "TILES" value `tiles` stands for: values 0..5 name their own
// set; every other value falls back to the red lacquer set 6 (logged when it is outside 0..6).
int StyleOf(int tiles);

}  // namespace tilesets

// The seven tile sets, held once for every screen that draws a tile: the board, the theme
// screen's previews and the continue pop-up's picture of a kept board. Set in the scene; the
// static instance is the one the scene made.
class TileSets : public engine::Component {
public:
    using SpriteList = std::vector<std::shared_ptr<const engine::Sprite>>;

    static inline TileSets* instance = nullptr;

    // The sets by style 0..6, in the order the "TILES" preference names them.
    std::array<SpriteList, tilesets::kCount> sets;

    void Awake() override;
    void OnDestroy() override;

    // The sprites of style `style` (values outside 0..6: set 6).
    const SpriteList& Sprites(int style) const;
    // The sprites of style `style` of the scene's catalogue; an empty list when there is none.
    static const SpriteList& Of(int style);
};
