/*
 * Holds one client for each of the five analytics services and hands out references to them. The
 * desktop clients are made together on the first use of any service; the setters and
 * UseDesktopClients replace them later.
 */
#include "tracking/platform/TrackingPlatform.h"

#include "tracking/platform/DesktopAppsFlyer.h"
#include "tracking/platform/DesktopRangersAppLog.h"
#include "tracking/platform/DesktopTalkingData.h"
#include "tracking/platform/DesktopTrackingIO.h"
#include "tracking/platform/DesktopUmeng.h"

namespace TovrelGames::Tracking {

namespace {
struct Clients {
    std::shared_ptr<ITalkingData> talkingData = std::make_shared<DesktopTalkingData>();
    std::shared_ptr<IAppsFlyer> appsFlyer = std::make_shared<DesktopAppsFlyer>();
    std::shared_ptr<IUmeng> umeng = std::make_shared<DesktopUmeng>();
    std::shared_ptr<ITrackingIO> trackingIO = std::make_shared<DesktopTrackingIO>();
    std::shared_ptr<IRangersAppLog> rangers = std::make_shared<DesktopRangersAppLog>();
};
Clients& InstalledClients()
{
    static Clients clients;
    return clients;
}
}  // namespace

ITalkingData& TrackingPlatform::TalkingData()
{
    // The reference lasts only as long as this client stays installed or is owned elsewhere, so
    // fetch it anew for each use.
    return *InstalledClients().talkingData;
}
IAppsFlyer& TrackingPlatform::AppsFlyer()
{
    return *InstalledClients().appsFlyer;
}
IUmeng& TrackingPlatform::Umeng()
{
    return *InstalledClients().umeng;
}
ITrackingIO& TrackingPlatform::TrackingIO()
{
    return *InstalledClients().trackingIO;
}
IRangersAppLog& TrackingPlatform::RangersAppLog()
{
    return *InstalledClients().rangers;
}

void TrackingPlatform::SetTalkingData(std::shared_ptr<ITalkingData> client)
{
    // A null client is ignored, so the getters can dereference without a check.
    if (client) InstalledClients().talkingData = std::move(client);
}
void TrackingPlatform::SetAppsFlyer(std::shared_ptr<IAppsFlyer> client)
{
    if (client) InstalledClients().appsFlyer = std::move(client);
}
void TrackingPlatform::UseDesktopClients()
{
    // Replaces all five with new objects, so references fetched earlier may dangle.
    InstalledClients() = Clients{};
}

}  // namespace TovrelGames::Tracking
