#pragma once
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "common/SingletonComponent.h"
#include "tracking/DataTracker.h"

namespace TovrelGames::BuildTools::Config {
class AppConfig;
}

namespace TovrelGames::Tracking {

// The one place features report analytics events: each event goes to every registered tracker,
// in registration order, and to the TalkingData and AppsFlyer clients. Lives for the whole run.
class DataTrackingManager : public Singleton::SingletonComponent<DataTrackingManager> {
public:
    // One registered tracker. A tracker registered by pointer is not owned: its entry watches
    // the tracker's lifetime and is dropped once the tracker is destroyed.
    struct Registered {
        std::type_index type;
        std::shared_ptr<DataTracker> tracker;
        std::weak_ptr<const void> lifetime;
    };
    // Registered trackers, at most one per class, in registration order.
    std::vector<Registered> _dataTrackers;
    const BuildTools::Config::AppConfig* appConfig = nullptr;
    std::string _appFlyersKey;

    // Starts the analytics clients from the build configuration and sends the start events.
    void Init(const BuildTools::Config::AppConfig& config);
    // Adds a tracker under its class; a second one of a class is refused (logged as an error).
    // The manager keeps a shared tracker alive; one given by pointer stays its owner's (a
    // component tracker is owned by its object) and is unregistered when it is destroyed.
    bool RegisterTracker(std::shared_ptr<DataTracker> tracker);
    bool RegisterTracker(DataTracker* tracker);
    // The fan-out of one event; nothing escapes it.
    void trackEvent(const std::string& eventName, const TrackParameters& parameters = std::nullopt);
    // Every tracker's trackLevel; one that throws does not stop the others.
    void trackLevel(const std::string& type, const std::string& level);
    void trackingLogin();
    void trackingRegister();
    // Starts TrackingIO when the build asks for a manual start.
    void trackingIOManualInit();

    void OnApplicationFocus(bool focused) override;

private:
    bool Register(std::shared_ptr<DataTracker> tracker, std::weak_ptr<const void> lifetime);
    // Drops the entries of trackers destroyed since they registered.
    void DropDestroyed();

public:
    void OnDestroy() override;
};

}  // namespace TovrelGames::Tracking
