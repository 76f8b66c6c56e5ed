#pragma once
#include <string>
#include <vector>

namespace TovrelGames::Tracking {

// One call made into an analytics client: the service, the method and its arguments as text.
struct PlatformCall {
    std::string service;
    std::string method;
    std::vector<std::string> args;
};

// What the desktop analytics clients did, in order: each call is logged and kept here (the most
// recent 4096). Thread-safe.
class PlatformCallLog {
public:
    // Logs "<service>.<method>(args)" and keeps the call.
    static void Record(const std::string& service, const std::string& method, std::vector<std::string> args = {});
    static std::vector<PlatformCall> Calls();
    // The calls made to one service.
    static std::vector<PlatformCall> CallsTo(const std::string& service);
    static void Clear();
    // When false, calls are kept but not logged (benchmarks).
    static void SetLogging(bool enabled);
};

}  // namespace TovrelGames::Tracking
