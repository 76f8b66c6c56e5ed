#include "routes/ConfigRoutes.h"

namespace mahjong::server {

void ConfigRoutes::Register(httplib::Server& server, ServerContext& context)
{
    // Version strings such as "1.0.3" or "2.1.0-beta"; anything else is not an address we hand out.
    server.Get(R"(/config/([A-Za-z0-9._-]{1,64}))", [&context](const httplib::Request& req, httplib::Response& res) {
        res.set_header("Cache-Control", "no-store");
        res.set_content(context.config.Render(context.BaseUrlFor(req)), "application/json; charset=utf-8");
    });
}

}  // namespace mahjong::server
