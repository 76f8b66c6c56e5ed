#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Text.h"

// The star counter: the total of all earned stars, kept current through the star store.
class StarBar : public engine::Cloneable<StarBar> {
public:
    engine::Text* numStarText = nullptr;

    // Shows the stored total and listens to the star store.
    void Start() override;
    // Stops listening.
    void OnDestroy() override;
    // Writes `stars` with thousands separators.
    void OnStarsChanged(int stars);

    // `value` with a comma between every three digits ("12,345").
    static std::string FormatThousands(int value);

    void RemapReferences(const engine::CloneMap& map) override;

private:
    int token_ = 0;  // the star store's subscription, 0 when none
};
