/*
 * Answers with the overriding name if one is set, otherwise with the local network; one mutex
 * guards the override, and Name returns a copy.
 */
#include "tracking/platform/Reachability.h"

#include <mutex>

namespace TovrelGames::Tracking {

namespace {
std::mutex mutex;
std::optional<std::string> overridden;
}  // namespace

std::string Reachability::Name()
{
    std::lock_guard lock(mutex);
    return overridden.value_or("ReachableViaLocalAreaNetwork");
}

void Reachability::Override(std::optional<std::string> name)
{
    std::lock_guard lock(mutex);
    overridden = std::move(name);
}

}  // namespace TovrelGames::Tracking
