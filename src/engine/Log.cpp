#include "engine/Log.h"

#if __has_include(<execinfo.h>)
#include <execinfo.h>
#define MAHJONG_HAS_BACKTRACE 1
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <utility>

namespace engine {

namespace {

constexpr size_t RecentCapacity = 1000;
constexpr int TraceFrames = 12;  // frames captured; the first ones are the log machinery itself
constexpr int SkippedFrames = 3;

using SubscriberList = std::vector<std::pair<int, std::shared_ptr<const Log::Subscriber>>>;

// Lives for the whole process (never destroyed) so that threads still logging while static
// objects are torn down at exit find it intact.
struct LogState {
    std::mutex mutex;
    std::deque<std::string> recent;
    // Replaced, never edited in place, so dispatch can run on a snapshot without the lock.
    std::shared_ptr<const SubscriberList> subscribers = std::make_shared<SubscriberList>();
    int nextId = 1;
    bool echo = true;
};

LogState& State()
{
    static LogState* state = new LogState;
    return *state;
}

// Set while this thread runs subscribers: lines they log are echoed and kept, not re-dispatched.
thread_local bool insideSubscriber = false;

std::string CaptureStackTrace()
{
    std::string trace;
#ifdef MAHJONG_HAS_BACKTRACE
    void* frames[TraceFrames];
    int count = backtrace(frames, TraceFrames);
    char** symbols = backtrace_symbols(frames, count);
    if (!symbols) return trace;
    for (int i = SkippedFrames; i < count; ++i) {
        trace += symbols[i];
        trace += '\n';
    }
    std::free(symbols);
#endif
    return trace;
}

void Write(LogType type, const std::string& message)
{
    LogState& state = State();
    std::string line = std::string("[") + Log::TypeName(type) + "] " + message;
    std::shared_ptr<const SubscriberList> subscribers;
    bool echo;
    {
        std::lock_guard lock(state.mutex);
        state.recent.push_back(line);
        if (state.recent.size() > RecentCapacity) state.recent.pop_front();
        subscribers = state.subscribers;
        echo = state.echo;
    }
    if (echo) {
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
    if (insideSubscriber || subscribers->empty()) return;

    // Traces are costly (symbol lookup); only errors and exceptions carry one, as the error
    // report is the one reader that needs them.
    std::string trace = (type == LogType::Error || type == LogType::Exception || type == LogType::Assert)
                            ? CaptureStackTrace()
                            : std::string();
    insideSubscriber = true;
    for (const auto& [id, subscriber] : *subscribers) {
        try {
            (*subscriber)(message, trace, type);
        } catch (...) {
            // A failing subscriber must not take the logging thread down or starve the others.
        }
    }
    insideSubscriber = false;
}

}  // namespace

void Log::Info(const std::string& message)
{
    Write(LogType::Log, message);
}
void Log::Warning(const std::string& message)
{
    Write(LogType::Warning, message);
}
void Log::Error(const std::string& message)
{
    Write(LogType::Error, message);
}
void Log::Exception(const std::string& message)
{
    Write(LogType::Exception, message);
}

int Log::Subscribe(Subscriber subscriber)
{
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    auto list = std::make_shared<SubscriberList>(*state.subscribers);
    int id = state.nextId++;
    list->emplace_back(id, std::make_shared<const Subscriber>(std::move(subscriber)));
    state.subscribers = std::move(list);
    return id;
}

void Log::Unsubscribe(int id)
{
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    auto list = std::make_shared<SubscriberList>(*state.subscribers);
    std::erase_if(*list, [id](const auto& entry) { return entry.first == id; });
    state.subscribers = std::move(list);
}

std::vector<std::string> Log::Recent(size_t count)
{
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    size_t n = std::min(count, state.recent.size());
    return {state.recent.end() - static_cast<std::ptrdiff_t>(n), state.recent.end()};
}

void Log::SetEcho(bool echo)
{
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.echo = echo;
}

const char* Log::TypeName(LogType type)
{
    switch (type) {
        case LogType::Log:
            return "Log";
        case LogType::Warning:
            return "Warning";
        case LogType::Error:
            return "Error";
        case LogType::Exception:
            return "Exception";
        case LogType::Assert:
            return "Assert";
    }
    return "Log";
}

}  // namespace engine
