#pragma once
#include <httplib.h>

#include "ServerContext.h"

namespace mahjong::server {

// GET /tovrel/redpacket/1.1.0.json and GET /tovrel/redpacket/test/1.1.0.json: the remote red-packet
// configuration the game's red-packet client fetches when it is started from a configuration address
// rather than a server list (its address pattern is "<host>/tovrel/redpacket/{0}.json"). Both point
// `remoteUrl` at the address the client used.
class RedConfigRoutes {
public:
    // Adds both routes to `server`.
    static void Register(httplib::Server& server, ServerContext& context);
};

}  // namespace mahjong::server
