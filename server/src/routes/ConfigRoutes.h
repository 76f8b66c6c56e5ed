#pragma once
#include <httplib.h>

#include "ServerContext.h"

namespace mahjong::server {

// GET /config/{version}?t={ms}: the game-configuration document, with its server list pointing at the
// address the client used. The game builds this address from its configURL setting
// "http://host:port/config/{0}?t={1}"; the version and the cache-breaking time are accepted and ignored.
class ConfigRoutes {
public:
    // Adds the route to `server`.
    static void Register(httplib::Server& server, ServerContext& context);
};

}  // namespace mahjong::server
