#pragma once
#include <cstdint>

namespace engine {

// Frame timing: the frame time, scaled time since start, real time since start, frame count.
class Time {
public:
    static float deltaTime() { return deltaTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static double time() { return time_; }
    static double unscaledTime() { return realtime_; }
    static double realtimeSinceStartup() { return realtime_; }
    static int64_t frameCount() { return frameCount_; }
    static float timeScale() { return timeScale_; }
    static void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }

private:
    friend class Engine;
    static inline float deltaTime_ = 0, unscaledDeltaTime_ = 0, timeScale_ = 1;
    static inline double time_ = 0, realtime_ = 0;
    static inline int64_t frameCount_ = 0;
};

}  // namespace engine
