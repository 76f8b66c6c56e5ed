/*
 * Maps class names to factories and builds ad adapters from them. CreateFor derives the name from
 * a config entry, gets the adapter through Create and initialises it.
 */
#include "ads/AdAdapterRegistry.h"

#include <map>

#include "ads/DebugAdAdapter.h"
#include "common/GameUtils.h"
#include "engine/Log.h"

namespace TovrelGames::ad {

namespace {
// Built on first use, so a Register call made during static initialisation in another file still
// finds the map ready.
std::map<std::string, AdAdapterRegistry::Factory>& Factories()
{
    static std::map<std::string, AdAdapterRegistry::Factory> factories = {
        {"DebugAdAdapter", [] { return std::make_shared<DebugAdAdapter>(); }}};
    return factories;
}
}  // namespace

std::shared_ptr<IAdAdapter> AdAdapterRegistry::Create(const std::string& className)
{
    auto it = Factories().find(className);
    // The factory runs on each call; the built-in one makes a new adapter every time.
    return it == Factories().end() ? nullptr : it->second();
}

std::shared_ptr<IAdAdapter> AdAdapterRegistry::CreateFor(const AdConfig& entry)
{
    engine::Log::Info("Initialize Ad:" + entry.adID);
    // An adID of "Debug" leads to "DebugAdAdapter".
    auto adapter = Create(Utils::GameUtils::Capitialize(entry.adID) + "AdAdapter");
    if (!adapter) {
        engine::Log::Error("AdAdapter is Null![adID=" + entry.adID + "]");
        return nullptr;
    }
    adapter->init(entry.appID, entry.appKey, entry);
    return adapter;
}

void AdAdapterRegistry::Register(const std::string& className, Factory factory)
{
    // Replaces a factory already held under this name.
    Factories()[className] = std::move(factory);
}

void AdAdapterRegistry::Unregister(const std::string& className)
{
    // Erasing an unknown name does nothing.
    Factories().erase(className);
}

}  // namespace TovrelGames::ad
