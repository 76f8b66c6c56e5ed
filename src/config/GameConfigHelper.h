#pragma once
#include <memory>
#include <mutex>

#include "config/IGameConfig.h"

namespace TovrelGames::Config {

template <class T>
class ConfigManager;

// Holds the remote game configuration once it has arrived; its being set is the sign that the
// maker's tracker and the error report may send. Safe to read from any thread.
class GameConfigHelper {
public:
    static void SetGameConfig(std::shared_ptr<IGameConfig> config);
    // The holder as record type T, or null when unset (or of another type).
    template <class T>
    static std::shared_ptr<T> GetRemoteConfig()
    {
        return std::dynamic_pointer_cast<T>(Holder());
    }
    // The loader's current record of type T (defaults while none is chosen).
    template <class T>
    static std::shared_ptr<T> GetConfig()
    {
        return ConfigManager<T>::Instance().GetConfig();
    }
    static bool IsRemoteConfigLoaded() { return Holder() != nullptr; }
    // The holder itself.
    static std::shared_ptr<IGameConfig> Holder();
    // Clears the holder (tests).
    static void Reset() { SetGameConfig(nullptr); }
};

}  // namespace TovrelGames::Config
