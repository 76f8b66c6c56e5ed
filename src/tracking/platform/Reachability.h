#pragma once
#include <optional>
#include <string>

namespace TovrelGames::Tracking {

// The device's network reachability: "NotReachable", "ReachableViaCarrierDataNetwork" or
// "ReachableViaLocalAreaNetwork". The desktop reports a local network unless told otherwise.
class Reachability {
public:
    static std::string Name();
    // Any reachability at all.
    static bool IsReachable() { return Name() != "NotReachable"; }
    // Fixes the answer (tests, the driver); nullopt returns to the platform's.
    static void Override(std::optional<std::string> name);
};

}  // namespace TovrelGames::Tracking
