#pragma once
#include <memory>

#include "common/ApplicationStateListener.h"
#include "common/SingletonComponent.h"

namespace TovrelGames::ad {

// The platform's foreground listener of the re-enter splash: hands showSplash to the main thread.
class SplashApplicationStateListener : public ApplicationStateListener {
public:
    // Platform thread.
    void onForeground() override;
};

// Shows a splash each time the application comes back to the foreground: registers its listener
// with the platform's application class when it first becomes active.
class ReenterAd : public Singleton::SingletonComponent<ReenterAd> {
public:
    std::shared_ptr<SplashApplicationStateListener> listener;

    // Creates the component (if needed) with a fresh listener.
    static ReenterAd* Create();
    void Start() override;
};

}  // namespace TovrelGames::ad
