#pragma once
#include <atomic>
#include <cstddef>
#include <string>

#include <httplib.h>

#include "ConfigDocument.h"
#include "Database.h"
#include "HostAddress.h"
#include "RedConfigDocument.h"
#include "RedStore.h"
#include "ReportStore.h"
#include "RobStore.h"
#include "ServerClock.h"

namespace mahjong::server {

// What the route modules share: the stores, the served documents, the clock and the address we listen
// on. Owned by ServerApp, which outlives every request.
struct ServerContext {
    Database& db;
    ReportStore& reports;
    RedStore& red;
    RobStore& rob;
    const ConfigDocument& config;
    const RedConfigDocument& redConfig;
    const RedConfigDocument& redTestConfig;
    ServerClock& clock;
    std::string bindHost;
    std::atomic<int> port{0};  // set once bound
    size_t maxBodyBytes = 0;
    bool tls = false;  // served over https: the documents point the game at https too

    // The base address this request's client used to reach us.
    std::string BaseUrlFor(const httplib::Request& req) const
    {
        return HostAddress::BaseUrl(req.get_header_value("Host"), bindHost, port.load(), tls);
    }
};

}  // namespace mahjong::server
