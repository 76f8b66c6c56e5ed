/*
 * Serves HTTP routes that read and move the server's clock, registered only when that clock is
 * fixed. A POST either changes the clock and answers with the new time, as a GET does, or answers
 * 400 before touching it.
 */
#include "routes/ClockRoutes.h"

#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "RequestLog.h"

namespace mahjong::server {

namespace {

// The clock is read once, so both fields describe the same moment.
void ReplyNow(const ServerClock& clock, httplib::Response& res)
{
    const int64_t now = clock.NowMs();
    res.set_content(nlohmann::ordered_json{{"now", now}, {"utc", ServerClock::FormatUtc(now)}}.dump(),
                    "application/json; charset=utf-8");
}

void Reject(httplib::Response& res, const std::string& reason)
{
    res.status = 400;
    res.set_content(reason + "\n", "text/plain; charset=utf-8");
}

}  // namespace

void ClockRoutes::Register(httplib::Server& server, ServerContext& context)
{
    if (!context.clock.IsFixed()) return;
    // The handlers keep a reference to the context, which must outlive the server's use of them.
    server.Get("/test/clock",
               [&context](const httplib::Request&, httplib::Response& res) { ReplyNow(context.clock, res); });
    server.Post("/test/clock", [&context](const httplib::Request& req, httplib::Response& res) {
        HandlePost(context, req.body, res);
    });
}

void ClockRoutes::HandlePost(ServerContext& context, const std::string& body, httplib::Response& res)
{
    // With exceptions switched off, malformed JSON comes back as a discarded value.
    const auto document = nlohmann::json::parse(body, nullptr, false);
    if (document.is_discarded() || !document.is_object()) return Reject(res, "the body must be a JSON object");
    // When both keys are given, "advance" wins and "set" is ignored.
    if (const auto advance = document.find("advance"); advance != document.end()) {
        if (!advance->is_number() || !std::isfinite(advance->get<double>()) || std::fabs(advance->get<double>()) > 1e10)
            return Reject(res, "advance must be a number of seconds");
        // Seconds become whole milliseconds, 1.5 giving 1500; the 1e10 limit keeps the product
        // within int64_t.
        context.clock.Advance(std::llround(advance->get<double>() * 1000.0));
    } else if (const auto set = document.find("set"); set != document.end()) {
        int64_t ms = 0;
        if (!set->is_string() || !ServerClock::ParseUtc(set->get<std::string>(), ms))
            return Reject(res, "set must look like YYYY-MM-DDTHH:MM:SS");
        context.clock.Set(ms);
    } else {
        return Reject(res, "give \"advance\" or \"set\"");
    }
    RequestLog::Message(fmt::format("clock now {}", ServerClock::FormatUtc(context.clock.NowMs())));
    ReplyNow(context.clock, res);
}

}  // namespace mahjong::server
