#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/TovrelSingletonComponent.h"
#include "config/PuzzleConfig.h"
#include "rewards/RedPacketListener.h"
#include "rewards/RedPacketManager.h"

// The game's listener of the red-packet client: the very first packet opens at once, every
// later one after the "OpenRed" rewarded video; the store-review prompt comes once, after
// openCommentPromptPercent rewarded openings.
class RedManagerListener : public tovrel::RedPacketListener {
public:
    static inline const std::string kFirstOpenKey = "First_Red_Open";
    static inline const std::string kTimesKey = "Red_Times";
    static inline const std::string kCommentKey = "Comment_Prompt";

    int num = 0;  // rewarded openings so far (mirrors "Red_Times")
    int openCommentPromptPercent = 2;

    void onOpen() override;
    void onInitSuccess() override {}
};

// Starts the red-packet layer (the widget, its client, the marquee) and the rob feature from the
// game configuration, and again when a fresh remote configuration raises the game-wide switches.
class RedManager : public tovrel::SingletonComponent<RedManager> {
public:
    static inline const std::string kTips = "游戏内消除可概率获得红包";

    tovrel::RemoteConfig remoteConfig;
    std::unique_ptr<RedManagerListener> _redManagerListener;
    bool isLoad = false;     // the red-packet layer was set up
    bool isRobLoad = false;  // the rob feature was initialised
    // The rob feature's start and address refresh (set where the rob manager is built).
    std::function<void()> robInit;
    std::function<void(const std::vector<std::string>&)> robSetUrl;

    // With the red-packet switch on: shows the widget and starts the marquee the first time,
    // refreshes the threshold and re-pop interval, and starts the client (once); then InitRob.
    void Init(const PuzzleConfig& config);
    // With the rob switch on: starts the rob feature once and gives it the server list.
    void InitRob(const PuzzleConfig& config);
    // Acts on the switches raised by a fresh remote configuration.
    void Update() override;

private:
    static std::vector<std::string> Urls(const PuzzleConfig& config);
};
