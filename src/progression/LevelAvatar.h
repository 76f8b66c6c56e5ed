#pragma once
#include <memory>

#include "engine/Component.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

// The marker of the current level on the map: one of two portraits by "avatar_selected", bobbing
// gently once it has arrived.
class LevelAvatar : public engine::Cloneable<LevelAvatar> {
public:
    engine::Image* portrait = nullptr;
    std::shared_ptr<const engine::Sprite> portraits[2];
    bool floating = false;
    float t = 0;

    // Shows the portrait chosen by "avatar_selected" (0 or 1; others: 0).
    void Awake() override;
    // Bobs while `floating`.
    void Update() override;
    void RemapReferences(const engine::CloneMap& map) override;
};
