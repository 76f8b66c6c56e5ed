#pragma once
#include <map>
#include <string>

#include "common/SingletonComponent.h"
#include "tracking/DataTracker.h"

namespace TovrelGames::Tracking {

// The maker's own tracker: turns each event into a JSON record with the device information and
// posts it to the event-report server. It sends nothing until the remote configuration has
// arrived and switched it on; then it first sends "TovrelDataTracker_Init" with the full record.
class TovrelDataTracker : public Singleton::SingletonComponent<TovrelDataTracker>, public DataTracker {
public:
    static inline bool IsRegister = false;
    static inline bool IsTrackInit = false;
    static inline std::map<std::string, std::string> userInfo;
    static inline std::map<std::string, std::string> allUserInfo;

    // Start-up hook: fills the device records, creates the tracker and registers it.
    static void Startup();
    // Clears the static state (tests).
    static void ResetState();
    // A base (lifecycle) event, switched by shouldOpenDataTrackerBase.
    static void trackBase(const std::string& eventName, const TrackParameters& parameters = std::nullopt);
    // An ordinary event sent to this tracker alone (the debug ad adapter), switched by
    // shouldOpenDataTracker.
    static void trackDirect(const std::string& eventName, const TrackParameters& parameters = std::nullopt);
    // The compact JSON record of one event: eventName, userInfo, parameters, in that order.
    static std::string BuildRecord(const std::string& eventName, const std::map<std::string, std::string>& info,
                                   const TrackParameters& parameters);

    void AwakeValidly() override;
    // Sends the init event once the remote configuration allows it.
    void Update() override;

    void init(const std::string& parameters) override;
    void trackEvent(const std::string& eventName, const std::string& label, const TrackParameters& parameters) override;
    void trackLevel(const std::string& type, const std::string& level) override;

private:
    static void Send(const std::string& eventName, std::map<std::string, std::string>& info,
                     const TrackParameters& parameters);
};

}  // namespace TovrelGames::Tracking
