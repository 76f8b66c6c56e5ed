/*
 * Serves two red-packet configuration documents with one handler body, rendering each anew per
 * request because the address inside depends on the client.
 */
#include "routes/RedConfigRoutes.h"

namespace mahjong::server {

void RedConfigRoutes::Register(httplib::Server& server, ServerContext& context)
{
    const std::pair<const char*, const RedConfigDocument*> documents[] = {
        {"/tovrel/redpacket/1.1.0.json", &context.redConfig},
        {"/tovrel/redpacket/test/1.1.0.json", &context.redTestConfig},
    };
    for (const auto& entry : documents) {
        // Copied out because the table is gone once Register returns; the document itself lives on
        // behind the context.
        const RedConfigDocument* document = entry.second;
        server.Get(entry.first, [&context, document](const httplib::Request& req, httplib::Response& res) {
            res.set_header("Cache-Control", "no-store");
            res.set_content(document->Render(context.BaseUrlFor(req)), "application/json; charset=utf-8");
        });
    }
}

}  // namespace mahjong::server
