#pragma once
#include <httplib.h>

#include "ServerContext.h"

namespace mahjong::server {

// GET and POST /test/clock: the test hook of a server started with --clock, whose time stands still
// until moved here. POST takes {"advance": SECONDS} or {"set": "YYYY-MM-DDTHH:MM:SS"} (UTC); both
// answer {"now": UNIX_MS, "utc": TEXT}. Not registered on a server that follows the system clock.
class ClockRoutes {
public:
    // Adds the routes when the clock is fixed.
    static void Register(httplib::Server& server, ServerContext& context);

    // Answers one POST body: moves the clock or refuses with 400.
    static void HandlePost(ServerContext& context, const std::string& body, httplib::Response& res);
};

}  // namespace mahjong::server
