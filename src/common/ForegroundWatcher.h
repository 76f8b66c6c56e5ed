#pragma once
#include <memory>

#include "common/ApplicationStateListener.h"
#include "common/SingletonComponent.h"

// Desktop stand-in for the platform's foreground detection: when the application regains
// focus it calls the registered listener's onForeground on a separate platform thread, as the
// phone does. One platform thread runs at a time; the previous one is joined first.
class ForegroundWatcher : public TovrelGames::Singleton::SingletonComponent<ForegroundWatcher> {
public:
    // Keeps `listener` and makes sure a watcher is listening for focus changes (main thread).
    static void SetListener(std::shared_ptr<ApplicationStateListener> listener);
    // Waits until the last platform thread has finished (tests, shutdown).
    static void WaitForPlatformThread();

    // Fires the listener on a platform thread when focus comes back.
    void OnApplicationFocus(bool focused) override;
};
