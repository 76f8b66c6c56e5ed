#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Resources.h"

// The picture behind every screen of the main scene: it shows the background the player chose
// ("BACKGROUND") and, while the settings screen's light is switched off ("LIGHT" = 1), a dimmer
// copy of it, so the tiles stand out more softly.
class ThemeBackground : public engine::Cloneable<ThemeBackground> {
public:
    static constexpr float kDimmed = 0.6f;  // brightness while the light is off

    engine::Image* image = nullptr;  // the picture (scene)
    // Pictures that show the same background over the screens beneath them (the play screen's).
    std::vector<engine::Image*> copies;
    std::vector<std::shared_ptr<const engine::Sprite>> ListBg;  // the background choices (scene)
    engine::Color tint = engine::Color::White();                // colour while the light is on

    // Shows the stored choice.
    void Awake() override;
    void RemapReferences(const engine::CloneMap& map) override;
    std::string DescribeJson() const override;

    // Redraws the picture from "BACKGROUND" and "LIGHT".
    void Apply();
    // The background that the stored value `stored` stands for among `count` choices: itself when
    // in range, else 0 (logged).
    static int ChoiceOf(int stored, int count);
};
