#include "routes/PlayRoutes.h"

#include "StaticFiles.h"

namespace mahjong::server {

void PlayRoutes::Register(httplib::Server& server, const std::string& webDir)
{
    server.Get("/play", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/play/", 301); });
    server.Get(R"(/play(/.*))", [webDir](const httplib::Request& req, httplib::Response& res) {
        StaticFiles::Reply reply = StaticFiles::Serve(webDir, req.matches[1], req.get_header_value("Accept-Encoding"));
        res.status = reply.status;
        for (const auto& [name, value] : reply.headers) res.set_header(name, value);
        res.set_content(std::move(reply.body), reply.contentType);
        // The body is already compressed as the client asked (once per file version, and the
        // large wasm and data files too, which the library would skip): the library compresses a
        // reply only when the request takes an encoding, so it must not see that any more.
        const_cast<httplib::Request&>(req).headers.erase("Accept-Encoding");
    });
}

}  // namespace mahjong::server
