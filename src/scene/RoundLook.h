#pragma once
#include <string>

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/Text.h"

// The shared look of the round's panels and pop-ups: the cream panel with its title ribbon, the
// dim layer under a panel, and the warm text colours of the UI kit.
namespace scene::roundlook {

inline const engine::Color kBrown{0.36f, 0.2f, 0.08f, 1};
inline const engine::Color kCream{1, 0.97f, 0.88f, 1};
inline const engine::Color kGold{1, 0.85f, 0.35f, 1};

// A full-screen layer under `parent` that catches taps, with a dark veil of `alpha`.
engine::GameObject* DimLayer(const std::string& name, engine::GameObject* parent, float alpha);
// A cream panel of `size` at `pos` with the ribbon across its top carrying `title`.
engine::GameObject* Panel(const std::string& name, engine::GameObject* parent, engine::Vec2 pos, engine::Vec2 size,
                          const std::string& title);
// A soft glow behind a star or an icon that breathes (scale and alpha) for ever.
engine::Image* Glow(const std::string& name, engine::GameObject* parent, engine::Vec2 pos, float size, float period);
// The close animation every round pop-up plays: a quick shrink.
void AddCloseAnimation(engine::GameObject* popup);

}  // namespace scene::roundlook
