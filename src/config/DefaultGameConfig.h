#pragma once
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "config/IGameConfig.h"

namespace TovrelGames::Config {

// The common game-configuration record: each switch of IGameConfig as a field named by its JSON
// key. Games extend it with their own keys.
class DefaultGameConfig : public IGameConfig {
public:
    std::string userLabel = "UserA";
    int32_t labelRatio = 100;
    int32_t adLoadInterval = 4;
    bool preloadAdBeforeShow = false;
    bool preloadAdAfterClose = false;
    bool preloadBeforeCheck = false;
    bool openErrorReport = false;
    bool openDataTracker = false;
    bool openDataTrackerBase = false;
    bool openManualADLoad = false;

    // Reads the keys present in `obj` (absent or null keep the defaults; wrong types throw).
    virtual void ReadJson(const nlohmann::json& obj);

    std::string getUserLabel() const override { return userLabel; }
    int getLabelRatio() const override { return labelRatio; }
    int getAdLoadInterval() const override { return adLoadInterval; }
    bool shouldPreloadAdBeforeShow() const override { return preloadAdBeforeShow; }
    bool shouldPreloadAdAfterClose() const override { return preloadAdAfterClose; }
    bool shouldPreLoadBeforeCheck() const override { return preloadBeforeCheck; }
    bool shouldOpenErrorReport() const override { return openErrorReport; }
    bool shouldOpenDataTracker() const override { return openDataTracker; }
    bool shouldOpenDataTrackerBase() const override { return openDataTrackerBase; }
    bool shouldOpenADManualLoad() const override { return openManualADLoad; }
};

}  // namespace TovrelGames::Config
