/*
 * Holds the one shared event report and posts text to its endpoint.
 */
#include "tracking/EventReport.h"

#include "config/AppConfig.h"
#include "config/ServerAddress.h"

namespace TovrelGames::Tracking {

EventReport& EventReport::GetInstance()
{
    // Built once, even with concurrent first calls, and not deleted, so it stays usable during
    // shutdown.
    static EventReport* report = [] {
        auto* r = new EventReport;
        const auto& app = BuildTools::Config::AppConfig::Instance();
        r->severUrl = Config::ServerAddress::Resolve(app.eventReportServer + "/event");
        return r;
    }();
    return *report;
}

void EventReport::SendEvent(const std::string& condition)
{
    HttpPost(severUrl, condition, timeOut);
}

}  // namespace TovrelGames::Tracking
