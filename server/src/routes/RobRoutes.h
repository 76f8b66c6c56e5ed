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

    // Answers one request to `path` (one of the routes, such as "/rob") whose body has been read;
    // false, answering nothing, for a path that is not a rob route.
    static bool Handle(ServerContext& context, const std::string& path, const httplib::Request& req,
                       const std::string& body, httplib::Response& res);
};

}  // namespace mahjong::server
