/*
 * Keeps one process-wide list of analytics calls, guarded by a mutex, and writes each call to the
 * engine log unless logging is off. Readers get copies, so they can go through them while other
 * threads record.
 */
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
    // Atomic because Record and SetLogging use it without taking the mutex.
    std::atomic<bool> logging{true};
};
State& CallLog()
{
    static State* state = new State;  // outlives static teardown
    return *state;
}
}  // namespace

void PlatformCallLog::Record(const std::string& service, const std::string& method, std::vector<std::string> args)
{
    // The line is built before `args` is moved into the list, and logged before the lock is taken.
    if (CallLog().logging) {
        std::string line = service + "." + method + "(";
        for (size_t i = 0; i < args.size(); ++i) line += (i ? ", " : "") + args[i];
        engine::Log::Info(line + ")");
    }
    std::lock_guard lock(CallLog().mutex);
    CallLog().calls.push_back({service, method, std::move(args)});
    if (CallLog().calls.size() > kCapacity) CallLog().calls.pop_front();
}

std::vector<PlatformCall> PlatformCallLog::Calls()
{
    std::lock_guard lock(CallLog().mutex);
    return {CallLog().calls.begin(), CallLog().calls.end()};
}

std::vector<PlatformCall> PlatformCallLog::CallsTo(const std::string& service)
{
    std::vector<PlatformCall> out;
    // Calls() locks and copies by itself; holding the mutex here too would lock it twice.
    for (auto& c : Calls())
        if (c.service == service) out.push_back(c);
    return out;
}

void PlatformCallLog::Clear()
{
    std::lock_guard lock(CallLog().mutex);
    CallLog().calls.clear();
}

void PlatformCallLog::SetLogging(bool enabled)
{
    CallLog().logging = enabled;
}

}  // namespace TovrelGames::Tracking
