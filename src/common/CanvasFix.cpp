/*
 * Chooses how the canvas scaler weighs width against height, once, from the screen size at Awake.
 */
#include "common/CanvasFix.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

float CanvasFix::MatchFor(int width, int height)
{
    if (width <= 0) return 0.5f;  // no usable screen size: keep the balanced default
    float ratio = static_cast<float>(height) / static_cast<float>(width);
    // 1080x1920 has ratio 1.78 and gets 0.5; 1536x2048 has 1.33 and gets 1.
    return ratio < 1.35f ? 1.0f : 0.5f;
}

void CanvasFix::Awake()
{
    // A scaler that is already set takes precedence.
    if (!canvasScaler) canvasScaler = GetComponent<engine::CanvasScaler>();
    if (!canvasScaler) {
        engine::Log::Warning("CanvasFix on " + name() + ": no canvas scaler");
        return;
    }
    canvasScaler->matchWidthOrHeight = MatchFor(engine::Screen::width(), engine::Screen::height());
}
