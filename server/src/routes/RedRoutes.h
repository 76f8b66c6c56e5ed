#pragma once
#include <httplib.h>

#include "ServerContext.h"

namespace mahjong::server {

// The red-packet routes: POST /login, /look/ad/v2, /cash/v2, /cash/trigger/v2 and /cash/record/v2.
// Each takes the game's framed JSON body and answers plain JSON. The player is the request's
// "deviceudid" header, registered by whichever of its requests comes first. Malformed input gets 400
// with a one-line reason and changes nothing; a refusal the player must see is a 200 reply.
class RedRoutes {
public:
    // Largest request body read; the game's are well under 1 KiB.
    static constexpr size_t kMaxBodyBytes = 16 * 1024;

    // Adds the five routes to `server`.
    static void Register(httplib::Server& server, ServerContext& context);

    // Answers one request to `path` (one of the routes, such as "/login") whose body has been read;
    // false, answering nothing, for a path that is not a red-packet route.
    static bool Handle(ServerContext& context, const std::string& path, const httplib::Request& req,
                       const std::string& body, httplib::Response& res);
};

}  // namespace mahjong::server
