/*
 * Sends the foreground event from the listener to the main thread, where the ad manager is looked
 * up only when the queued call runs, and nothing is shown if there is none.
 */
#include "ads/ReenterAd.h"

#include "ads/AdManager.h"
#include "common/MainThreadDispatcher.h"
#include "common/MyApplication.h"
#include "engine/Log.h"

namespace TovrelGames::ad {

void SplashApplicationStateListener::onForeground()
{
    engine::Log::Info("SplashApplicationStateListener onForeground");
    Thread::MainThreadDispatcher::Enqueue([] {
        if (auto* ads = AdManager::Instance()) ads->showSplash();
    });
}

ReenterAd* ReenterAd::Create()
{
    ReenterAd* reenter = Instance();
    if (reenter) reenter->listener = std::make_shared<SplashApplicationStateListener>();
    return reenter;
}

void ReenterAd::Start()
{
    // Keeps a listener that Create has already put in place.
    if (!listener) listener = std::make_shared<SplashApplicationStateListener>();
    MyApplication::setStateListener(listener);
    // Creates the dispatcher on the main thread before the platform thread needs it.
    Thread::MainThreadDispatcher::Enqueue([] {});
}

}  // namespace TovrelGames::ad
