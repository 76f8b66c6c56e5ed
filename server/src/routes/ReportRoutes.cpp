#include "routes/ReportRoutes.h"

#include <fmt/format.h>

#include "ReportFraming.h"

namespace mahjong::server {

namespace {

void Reply(httplib::Response& res, int status, const std::string& text) {
    res.status = status;
    res.set_content(text + "\n", "text/plain; charset=utf-8");
}

void HandleReport(ServerContext& context, ReportStore::Kind kind, const httplib::Request& req, httplib::Response& res,
                  const httplib::ContentReader& reader) {
    std::string body;
    bool tooLarge = false;
    const bool read = reader([&](const char* data, size_t length) {
        if (body.size() + length > context.maxBodyBytes) {
            tooLarge = true;
            return false;
        }
        body.append(data, length);
        return true;
    });
    if (tooLarge || res.status == 413) {
        res.set_header("Connection", "close");
        Reply(res, 413, fmt::format("request body is larger than {} bytes", context.maxBodyBytes));
        return;
    }
    if (!read) {
        res.set_header("Connection", "close");
        Reply(res, 400, "could not read the request body");
        return;
    }
    const ReportFraming::Result frame = ReportFraming::Decode(body);
    if (!frame.ok) {
        Reply(res, 400, frame.error);
        return;
    }
    context.reports.Add(kind, context.clock.NowMs(), req.remote_addr, frame.payload,
                        ReportFraming::FormName(frame.form));
    Reply(res, 200, "ok");
}

}  // namespace

void ReportRoutes::Register(httplib::Server& server, ServerContext& context) {
    server.Post("/event",
                [&context](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
                    HandleReport(context, ReportStore::Kind::Event, req, res, reader);
                });
    server.Post("/MusicError",
                [&context](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
                    HandleReport(context, ReportStore::Kind::Error, req, res, reader);
                });
}

}  // namespace mahjong::server
