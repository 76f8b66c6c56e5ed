/*
 * Replies with a fixed "ok" and leaves the context unused, so the answer depends on no store or
 * clock.
 */
#include "routes/HealthRoutes.h"

namespace mahjong::server {

void HealthRoutes::Register(httplib::Server& server, ServerContext&)
{
    server.Get("/health", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
}

}  // namespace mahjong::server
