/*
 * Answers the rob requests by passing the caller to context.rob and writing what comes back as
 * JSON. Serve reads the body, and Answer decodes it, builds the caller from the device and the
 * required userID, and runs the handler from kRoutes. Handlers return their JSON and do not touch
 * the response. Bad input is signalled by throwing RobRefusal, which Answer turns into a 400.
 */
#include "routes/RobRoutes.h"

#include <functional>

#include <nlohmann/json.hpp>

#include "RedMessage.h"
#include "RequestBody.h"
#include "RobStore.h"
#include "routes/RedRoutes.h"

namespace mahjong::server {

namespace {

using Json = nlohmann::ordered_json;

void Reply(httplib::Response& res, const Json& json)
{
    res.set_header("Cache-Control", "no-store");
    res.set_content(json.dump(), "application/json; charset=utf-8");
}

// Amounts stay in whole fen until the reply: 250 fen goes out as 2.5.
double Yuan(int64_t fen)
{
    return static_cast<double>(fen) / 100.0;
}

// Lists the targets in the order given, with money in yuan.
Json Targets(const std::vector<RobStore::Target>& targets)
{
    // Started as an array so that no targets gives [] in the reply; a default Json would be
    // written as null.
    Json list = Json::array();
    for (const auto& t : targets)
        list.push_back({{"money", Yuan(t.moneyFen)}, {"robID", t.robId}, {"state", t.state}, {"username", t.username}});
    return list;
}

// Reads a required integer field; throws RobRefusal when it is absent or of another type.
int64_t RequiredInteger(const RedMessage& message, const char* key)
{
    std::string error;
    int64_t value = 0;
    // Absence is tested apart, so the reason can say that the key is missing.
    if (!message.body.contains(key)) throw RobRefusal(std::string(key) + " is missing");
    if (!message.Integer(key, value, error)) throw RobRefusal(error);
    return value;
}

using Handler = std::function<Json(ServerContext&, const RobStore::Caller&, const RedMessage&)>;

// Shows the caller's present state without reading more from the body. `result` is fixed at true,
// since a refusal leaves by exception and never gets here.
Json HandleRob(ServerContext& context, const RobStore::Caller& caller, const RedMessage&)
{
    const auto s = context.rob.Look(caller, context.clock.NowMs());
    // nlohmann makes an object of a braced list whose elements are all pairs starting with a
    // string; an element of another shape would turn the whole reply into an array.
    return {{"result", true},
            {"robAddADTime", s.addCooldownSeconds},
            {"sumCash", Yuan(s.balanceFen)},
            {"userID", s.userId},
            {"surplusRobNum", s.attemptsLeft},
            {"todaySuccessNum", s.todaySuccesses},
            {"totalSuccessNum", s.totalSuccesses},
            {"robList", Targets(s.targets)}};
}

// Tries to rob one target. A lost attempt is a normal 200 reply with robResult false, while a bad
// robID is a 400.
Json HandleTrigger(ServerContext& context, const RobStore::Caller& caller, const RedMessage& message)
{
    // Read before Trigger is called, so a missing or mistyped robID cannot use up an attempt.
    const int64_t robId = RequiredInteger(message, "robID");
    const auto r = context.rob.Trigger(caller, robId, context.clock.NowMs());
    return {{"robResult", r.success},
            {"surplusRobNum", r.status.attemptsLeft},
            {"redMoney", Yuan(r.amountFen)},
            {"sumCash", Yuan(r.status.balanceFen)},
            {"robList", Targets(r.status.targets)},
            {"todaySuccessNum", r.status.todaySuccesses},
            {"totalSuccessNum", r.status.totalSuccesses}};
}

// Asks for more attempts. When the store does not grant them, `result` is false and the reply
// still carries the attempts left and the cooldown in seconds.
Json HandleAdd(ServerContext& context, const RobStore::Caller& caller, const RedMessage&)
{
    const auto r = context.rob.Add(caller, context.clock.NowMs());
    return {{"result", r.accepted},
            {"surplusRobNum", r.status.attemptsLeft},
            {"robAddADTime", r.status.addCooldownSeconds},
            {"todaySuccessNum", r.status.todaySuccesses},
            {"totalSuccessNum", r.status.totalSuccesses}};
}

// Returns the caller's targets after a change, with the success counts but no balance or attempts,
// so a client takes those from another reply.
Json HandleChange(ServerContext& context, const RobStore::Caller& caller, const RedMessage&)
{
    const auto s = context.rob.Change(caller, context.clock.NowMs());
    return {
        {"robList", Targets(s.targets)}, {"todaySuccessNum", s.todaySuccesses}, {"totalSuccessNum", s.totalSuccesses}};
}

// Lists past robs of the requested type. The type is handed to History as it came, and is repeated
// in the reply.
Json HandleRecord(ServerContext& context, const RobStore::Caller& caller, const RedMessage& message)
{
    const int64_t type = RequiredInteger(message, "type");
    const auto records = context.rob.History(caller, type, context.clock.NowMs());
    Json lines = Json::array();
    // A line has one time only, so createTime and updateTime both carry it, as a number of
    // milliseconds.
    for (const auto& line : records.lines)
        lines.push_back({{"userID", line.otherId},
                         {"id", line.id},
                         {"param", Yuan(line.amountFen)},
                         {"type", line.type},
                         {"userName", line.otherName},
                         {"createTime", line.createdAtMs},
                         {"updateTime", line.createdAtMs}});
    return {{"totalSuccessNum", records.totalSuccesses}, {"record", lines}, {"type", type}, {"result", true}};
}

Json HandleResult(ServerContext& context, const RobStore::Caller& caller, const RedMessage&)
{
    return {{"result", context.rob.Result(caller, context.clock.NowMs())}};
}

void Reject(httplib::Response& res, int status, const std::string& reason)
{
    res.status = status;
    res.set_content(reason + "\n", "text/plain; charset=utf-8");
}

// Everything that can throw RobRefusal, from reading userID to the handler's store call, sits
// inside the try. Reply is entered only once the handler has returned its JSON, so a refusal never
// follows a half-written answer. Other exceptions pass through to the caller.
void Answer(ServerContext& context, const Handler& handler, const httplib::Request& req, const std::string& body,
            httplib::Response& res)
{
    RedMessage message;
    std::string error;
    if (!RedMessage::Decode(req, body, message, error)) return Reject(res, 400, error);
    try {
        // userID is required on each route, so a request without it is refused before its handler
        // runs.
        const RobStore::Caller caller{message.deviceUdid, RequiredInteger(message, "userID")};
        Reply(res, handler(context, caller, message));
    } catch (const RobRefusal& refused) {
        Reject(res, 400, refused.what());
    }
}

// Uses the body limit of the red-packet routes, so changing that constant changes both groups.
void Serve(ServerContext& context, const Handler& handler, const httplib::Request& req, httplib::Response& res,
           const httplib::ContentReader& reader)
{
    std::string body;
    BodyRefusal refusal;
    if (!ReadBody(reader, res, RedRoutes::kMaxBodyBytes, body, refusal))
        return Reject(res, refusal.status, refusal.reason);
    Answer(context, handler, req, body, res);
}

// Paths are matched whole, so "/rob" does not catch "/rob/add" and the order of the entries does
// not matter.
const std::pair<const char*, Handler> kRoutes[] = {
    {"/rob", HandleRob},           {"/rob/trigger", HandleTrigger}, {"/rob/add", HandleAdd},
    {"/rob/change", HandleChange}, {"/rob/record", HandleRecord},   {"/rob/result", HandleResult},
};

}  // namespace

void RobRoutes::Register(httplib::Server& server, ServerContext& context)
{
    for (const auto& route : kRoutes) {
        // The lambda keeps its own copy of the handler but only a reference to the context, which
        // must live as long as the server.
        const Handler handler = route.second;
        server.Post(route.first, [&context, handler](const httplib::Request& req, httplib::Response& res,
                                                     const httplib::ContentReader& reader) {
            Serve(context, handler, req, res, reader);
        });
    }
}

// Skips the reading step of Serve, so the body limit is not applied here and is up to the caller.
bool RobRoutes::Handle(ServerContext& context, const std::string& path, const httplib::Request& req,
                       const std::string& body, httplib::Response& res)
{
    for (const auto& route : kRoutes)
        if (path == route.first) {
            Answer(context, route.second, req, body, res);
            return true;
        }
    return false;
}

}  // namespace mahjong::server
