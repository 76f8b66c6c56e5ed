#pragma once
#include <functional>
#include <string>

#include "common/TovrelSingletonComponent.h"

// The one way features ask for a rewarded video: shows one for a placement key and runs the
// continuation when it closes; when none can be shown it explains why with a tip, suggesting a
// restart once rewardADTipsCount requests in a row have found no video.
class PuzzleADManager : public tovrel::SingletonComponent<PuzzleADManager> {
public:
    static inline const std::string kTipTryLater = "视频还没准备好，请稍后再试";
    static inline const std::string kTipNoNetwork = "连接失败，请检查您的网络";
    static inline const std::string kTipRestart = "视频还没准备好，请尝试重启游戏";

    int failedShowCount = 0;  // consecutive requests that found no video

    // Rewarded video for `position`; `callback` runs when the video closes.
    void ShowRewardVideo(const std::string& position, std::function<void()> callback);

    // The same for a feature that keeps its own count of requests that found no video.
    static void ShowRewardVideo(const std::string& position, std::function<void()> callback, int& failedShows);

    // Shows one tip to the player (the shared toast).
    static void ShowTip(const std::string& text);
};
