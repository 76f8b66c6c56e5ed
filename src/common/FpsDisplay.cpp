/*
 * Counts Update calls against real time and averages them once the interval is exceeded.
 */
#include "common/FpsDisplay.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Time.h"

void FpsDisplay::Start()
{
    text_ = GetComponent<engine::Text>();
    frames = 0;
    lastInterval = engine::Time::realtimeSinceStartup();
}

void FpsDisplay::Update()
{
    ++frames;
    double now = engine::Time::realtimeSinceStartup();
    if (now <= lastInterval + updateInterval) return;
    // 31 frames in 0.51 seconds give about 60.8, shown as 60.
    fps = static_cast<float>(frames / (now - lastInterval));
    if (text_) text_->text = "FPS：" + std::to_string(static_cast<int>(fps));
    lastInterval = now;
    frames = 0;
}
