#include "tracking/platform/PlatformCallLog.h"

#include <atomic>
#include <deque>
#include <mutex>

#include "engine/Log.h"

namespace TovrelGames::Tracking {

namespace {
constexpr size_t kCapacity = 4096;
struct State {
    std::mutex mutex;
    std::deque<PlatformCall> calls;
    std::atomic<bool> logging{true};
};
State& S()
{
    static State* state = new State;  // outlives static teardown
    return *state;
}
}  // namespace

void PlatformCallLog::Record(const std::string& service, const std::string& method, std::vector<std::string> args)
{
    if (S().logging) {
        std::string line = service + "." + method + "(";
        for (size_t i = 0; i < args.size(); ++i) line += (i ? ", " : "") + args[i];
        engine::Log::Info(line + ")");
    }
    std::lock_guard lock(S().mutex);
    S().calls.push_back({service, method, std::move(args)});
    if (S().calls.size() > kCapacity) S().calls.pop_front();
}

std::vector<PlatformCall> PlatformCallLog::Calls()
{
    std::lock_guard lock(S().mutex);
    return {S().calls.begin(), S().calls.end()};
}

std::vector<PlatformCall> PlatformCallLog::CallsTo(const std::string& service)
{
    std::vector<PlatformCall> out;
    for (auto& c : Calls())
        if (c.service == service) out.push_back(c);
    return out;
}

void PlatformCallLog::Clear()
{
    std::lock_guard lock(S().mutex);
    S().calls.clear();
}

void PlatformCallLog::SetLogging(bool enabled)
{
    S().logging = enabled;
}

}  // namespace TovrelGames::Tracking
