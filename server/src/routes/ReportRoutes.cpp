/*
 * Unwraps a posted report and stores its payload if the device still has quota. HandleReport reads
 * the body under context.maxBodyBytes and passes it to ReportRoutes::Handle, which also takes a
 * body read elsewhere. The outcome is told by the status and a line of text: 200 when stored, 400
 * for a bad frame, 429 when the quota is used up.
 */
#include "routes/ReportRoutes.h"

#include "ReportFraming.h"
#include "ReportQuota.h"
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
    // Decoded before the quota is touched, so a malformed frame costs the device nothing.
    const ReportFraming::Result frame = ReportFraming::Decode(body);
    if (!frame.ok) {
        Reply(res, 400, frame.error);
        return;
    }
    // Both are set inside the transaction's lambda and read after it, to choose the reply.
    int64_t retryAfter = 0;
    bool stored = false;
    const std::string device = ReportQuota::DeviceOf(req.get_header_value("deviceudid"), frame.payload);
    // The allowance is taken in the same change that stores the report.
    context.db.Transaction([&] {
        // One clock reading serves both calls, so the quota and the stored report carry the same
        // time. The size charged is that of the unwrapped payload, not of the framed body.
        const int64_t now = context.clock.NowMs();
        stored = ReportQuota::Take(context.db, device, req.remote_addr, frame.payload.size(), now, retryAfter);
        if (stored) context.reports.Add(kind, now, req.remote_addr, frame.payload, ReportFraming::FormName(frame.form));
    });
    if (!stored) {
        // Take supplies the wait, and HTTP reads a bare number in this header as seconds.
        res.set_header("Retry-After", std::to_string(retryAfter));
        Reply(res, 429, "this device's report quota is used up for now; try again later");
        return;
    }
    Reply(res, 200, "ok");
}

void ReportRoutes::Register(httplib::Server& server, ServerContext& context)
{
    // The two paths differ only in the kind stored with the report.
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
