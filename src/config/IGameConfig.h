#pragma once
#include <string>

namespace TovrelGames::Config {

// What every game-configuration record answers: its label and draw weight, the ad preload
// switches and interval, and the switches of the error report and of the maker's tracker.
class IGameConfig {
public:
    virtual ~IGameConfig() = default;
    virtual std::string getUserLabel() const = 0;
    virtual int getLabelRatio() const = 0;
    virtual int getAdLoadInterval() const = 0;
    virtual bool shouldPreloadAdBeforeShow() const = 0;
    virtual bool shouldPreloadAdAfterClose() const = 0;
    virtual bool shouldPreLoadBeforeCheck() const = 0;
    virtual bool shouldOpenErrorReport() const = 0;
    virtual bool shouldOpenDataTracker() const = 0;
    virtual bool shouldOpenDataTrackerBase() const = 0;
    virtual bool shouldOpenADManualLoad() const = 0;
};

}  // namespace TovrelGames::Config
