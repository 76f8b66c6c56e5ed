#include "routes/ReportRoutes.h"

#include "ReportFraming.h"
#include "RequestBody.h"

namespace mahjong::server {

namespace {

void Reply(httplib::Response& res, int status, const std::string& text)
{
    res.status = status;
    res.set_content(text + "\n", "text/plain; charset=utf-8");
}

void HandleReport(ServerContext& context, ReportStore::Kind kind, const httplib::Request& req, httplib::Response& res,
                  const httplib::ContentReader& reader)
{
    std::string body;
    BodyRefusal refusal;
    if (!ReadBody(reader, res, context.maxBodyBytes, body, refusal)) {
        Reply(res, refusal.status, refusal.reason);
        return;
    }
    ReportRoutes::Handle(context, kind, req, body, res);
}

}  // namespace

void ReportRoutes::Handle(ServerContext& context, ReportStore::Kind kind, const httplib::Request& req,
                          const std::string& body, httplib::Response& res)
{
    const ReportFraming::Result frame = ReportFraming::Decode(body);
    if (!frame.ok) {
        Reply(res, 400, frame.error);
        return;
    }
    int64_t retryAfter = 0;
    if (!context.reportQuota.Take(req.remote_addr, frame.payload.size(), context.clock.NowMs(), retryAfter)) {
        res.set_header("Retry-After", std::to_string(retryAfter));
        Reply(res, 429, "this device's report quota is used up for now; try again later");
        return;
    }
    context.reports.Add(kind, context.clock.NowMs(), req.remote_addr, frame.payload,
                        ReportFraming::FormName(frame.form));
    Reply(res, 200, "ok");
}

void ReportRoutes::Register(httplib::Server& server, ServerContext& context)
{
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
