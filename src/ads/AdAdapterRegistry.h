#pragma once
#include <functional>
#include <memory>
#include <string>

#include "ads/IAdAdapter.h"

namespace TovrelGames::ad {

// The adapter classes the game carries, by class name ("DebugAdAdapter"). Adapters of real
// networks register here on platforms that have them.
class AdAdapterRegistry {
public:
    using Factory = std::function<std::shared_ptr<IAdAdapter>()>;
    // A new adapter of the named class, or null when there is none.
    static std::shared_ptr<IAdAdapter> Create(const std::string& className);
    // The adapter of a network's entry ("<AdID>AdAdapter"), initialised with it; null (logged)
    // when the game carries no such adapter.
    static std::shared_ptr<IAdAdapter> CreateFor(const AdConfig& entry);
    static void Register(const std::string& className, Factory factory);
    static void Unregister(const std::string& className);
};

}  // namespace TovrelGames::ad
