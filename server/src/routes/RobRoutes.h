#pragma once
#include <httplib.h>

#include "ServerContext.h"

namespace mahjong::server {

// The rob routes: POST /rob, /rob/trigger, /rob/add, /rob/change, /rob/record and /rob/result. Each
// takes the game's framed JSON body with the player's `userID`, which must be the red-packet player of
// the request's "deviceudid" header. Bad input gets 400 with a one-line reason and changes nothing.
class RobRoutes {
public:
    // Adds the six routes to `server`.
    static void Register(httplib::Server& server, ServerContext& context);
};

}  // namespace mahjong::server
