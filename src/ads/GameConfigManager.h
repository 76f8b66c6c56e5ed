#pragma once
#include <memory>

#include "common/SingletonComponent.h"
#include "config/PuzzleConfig.h"

// The game's binding of the configuration loader: starts analytics, then loads the PuzzleConfig
// with itself as host. The first configuration sets up the ad manager; the remote one raises the
// red-packet and rob switches that the red-packet layer picks up.
class GameConfigManager : public TovrelGames::Singleton::SingletonComponent<GameConfigManager> {
public:
    // Game-wide switches raised when the remote configuration arrives; the red-packet layer
    // clears them once it has acted on them.
    static inline bool isOpenRedEnvelope = false;
    static inline bool isOpenRob = false;

    bool isInit = false;
    bool isLoaded = false;  // the first configuration arrived, or loading failed

    // Runs once (later calls do nothing): analytics first, then the loader.
    void Init();
    // The loader's current record.
    std::shared_ptr<PuzzleConfig> GetConfig() const;
};
