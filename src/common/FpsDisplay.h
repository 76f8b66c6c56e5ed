#pragma once
#include "engine/Component.h"
#include "engine/Text.h"

// Frame-rate counter on a UI text: counts frames and, every `updateInterval` seconds of real
// time, shows the average rate as "FPS：N".
class FpsDisplay : public engine::Cloneable<FpsDisplay> {
public:
    float updateInterval = 0.5f;
    double lastInterval = 0;
    int frames = 0;
    float fps = 0;

    // Takes the text of its object and starts counting.
    void Start() override;
    // Counts a frame and refreshes the text once an interval has passed.
    void Update() override;

private:
    engine::Text* text_ = nullptr;
};
