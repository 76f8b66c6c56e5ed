#include "common/ForegroundWatcher.h"

#include <mutex>
#include <thread>

#include "common/MainThreadDispatcher.h"
#include "engine/Event.h"

namespace {
struct PlatformThreads {
    std::mutex mutex;
    std::shared_ptr<ApplicationStateListener> listener;
    std::thread thread;
    ~PlatformThreads()
    {
        // Destroying a joinable std::thread terminates the program.
        if (thread.joinable()) thread.join();
    }
};

PlatformThreads& Platform()
{
    static PlatformThreads platform;
    return platform;
}
}  // namespace

void ForegroundWatcher::SetListener(std::shared_ptr<ApplicationStateListener> listener)
{
    {
        std::lock_guard lock(Platform().mutex);
        Platform().listener = std::move(listener);
    }
    Instance();
    // Listeners hand their work to the main thread; have the dispatchers ready for it.
    TovrelGames::Thread::MainThreadDispatcher::EnsureCreated();
    tovrel::MainThreadDispatcher::EnsureCreated();
}

void ForegroundWatcher::WaitForPlatformThread()
{
    std::thread finished;
    {
        std::lock_guard lock(Platform().mutex);
        // The thread is moved out under the lock and joined outside it; a listener calling
        // SetListener would otherwise deadlock.
        finished = std::move(Platform().thread);
    }
    if (finished.joinable()) finished.join();
}

void ForegroundWatcher::OnApplicationFocus(bool focused)
{
    if (!focused) return;
#ifdef __EMSCRIPTEN__
    // The browser build has no platform thread: the page's own show event is the notice.
    std::shared_ptr<ApplicationStateListener> listener;
    {
        std::lock_guard lock(Platform().mutex);
        listener = Platform().listener;
    }
    if (listener) engine::GuardedCall("ApplicationStateListener.onForeground", [&] { listener->onForeground(); });
#else
    WaitForPlatformThread();
    std::lock_guard lock(Platform().mutex);
    auto listener = Platform().listener;
    if (!listener) return;
    Platform().thread = std::thread([listener] {
        engine::GuardedCall("ApplicationStateListener.onForeground", [&] { listener->onForeground(); });
    });
#endif
}
