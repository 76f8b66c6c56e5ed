#pragma once
#include <httplib.h>

#include "ServerContext.h"

namespace mahjong::server {

// GET /health: answers "ok" while the server runs; used by tests and scripts to wait for it.
class HealthRoutes {
public:
    // Adds the route to `server`.
    static void Register(httplib::Server& server, ServerContext& context);
};

}  // namespace mahjong::server
