#pragma once
#include <httplib.h>

#include "ServerContext.h"

namespace mahjong::server {

// POST /event and POST /MusicError: the event and error reports. The framed body is unwrapped,
// checked and stored; a malformed frame gets 400 and nothing is stored. Bodies are read raw, whatever
// Content-Type the client sends (the game's HTTP client labels plain POST bodies as form data).
class ReportRoutes {
public:
    // Adds both routes to `server`.
    static void Register(httplib::Server& server, ServerContext& context);

    // Answers one report whose body has been read: decodes, stores and replies.
    static void Handle(ServerContext& context, ReportStore::Kind kind, const httplib::Request& req,
                       const std::string& body, httplib::Response& res);
};

}  // namespace mahjong::server
