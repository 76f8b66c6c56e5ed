#pragma once
#include <string>

#include "engine/Routine.h"

namespace TovrelGames::Config {

// An optional second source of the game-configuration document. The loader is given the
// document first and may answer another text; the game passes none.
class ThirdPartyConfigLoader {
public:
    virtual ~ThirdPartyConfigLoader() = default;
    // The text the loader obtained.
    virtual std::string getConfig() = 0;
    // Loads, given the default document and a time limit; the loading routine waits for its end.
    virtual engine::Routine loadConfig(std::string defaultConfig, float timeoutSeconds) = 0;
};

}  // namespace TovrelGames::Config
