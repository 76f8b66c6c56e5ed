#pragma once
#include "engine/Canvas.h"
#include "engine/Component.h"

// Fits the UI canvas to the screen's shape when it is created: tall phone screens weigh width
// and height equally, squarer screens (tablets) match the height fully.
class CanvasFix : public engine::Cloneable<CanvasFix> {
public:
    float fix = 1.7777778f;                        // kept from the scene; not used
    engine::CanvasScaler* canvasScaler = nullptr;  // the canvas's scaler; its own object's when unset

    // Sets the scaler's match value from the screen size.
    void Awake() override;
    // The match value for a screen of `width` x `height` pixels.
    static float MatchFor(int width, int height);
};
