#pragma once
#include <string>

#include "tracking/HttpReport.h"

namespace TovrelGames::Tracking {

// Posts the records of the maker's tracker to the event-report endpoint ("<server>/event").
class EventReport : public HttpReport {
public:
    // The shared report, created on first use with the endpoint of the build settings (rebased
    // by --server).
    static EventReport& GetInstance();
    // Posts the text at once, from a worker thread.
    void SendEvent(const std::string& condition);
    // Replaces the endpoint.
    void Init(const std::string& url) { severUrl = url; }
};

}  // namespace TovrelGames::Tracking
