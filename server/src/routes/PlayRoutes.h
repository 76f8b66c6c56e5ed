#pragma once
#include <httplib.h>

#include <string>

namespace mahjong::server {

// GET /play/...: the browser build's files from one folder (StaticFiles), on the same origin as the
// game's own routes so the page's requests to them are never cross-origin. "/play" redirects to
// "/play/".
class PlayRoutes {
public:
    // Adds the routes to `server`, serving the folder `webDir`.
    static void Register(httplib::Server& server, const std::string& webDir);
};

}  // namespace mahjong::server
