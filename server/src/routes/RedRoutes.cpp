/*
 * Turns red-packet POST requests into calls on context.red and their results into JSON. Serve
 * reads the body under a size limit and passes it to Answer, which decodes it and runs the handler
 * taken from kRoutes; RedRoutes::Handle enters at Answer with a body already read. A handler
 * checks its fields first and calls the store last, so a false return means the store was not
 * called. Amounts are whole fen inside and become yuan only in replies.
 */
#include "routes/RedRoutes.h"

#include <cmath>
#include <functional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "RedMessage.h"
#include "RedPolicy.h"
#include "RedStore.h"
#include "RequestBody.h"

namespace mahjong::server {

namespace {

using Json = nlohmann::ordered_json;

// Shown by the game when a withdrawal is refused, and sent along when one is accepted.
constexpr const char* kTipNotCovered = "余额不足，暂不能提现";
constexpr const char* kTipAccepted = "提现申请已提交，请耐心等待到账";
constexpr const char* kTipAccountTaken = "该提现账号已绑定其他设备";
constexpr const char* kTipDailyLimit = "今日提现次数已达上限，请明天再来";

// The tip of a withdrawal reply; below the threshold it is the game's own threshold text.
std::string WithdrawalTip(const RedStore::WithdrawalResult& result, int64_t thresholdFen)
{
    switch (result.refusal) {
        case RedStore::Refusal::None:
            return kTipAccepted;
        case RedStore::Refusal::BelowThreshold:
            // Integer division gives whole yuan: a threshold of 3000 fen reads as 30.
            return fmt::format("满{}元可以提现", thresholdFen / 100);
        case RedStore::Refusal::NotCovered:
            return kTipNotCovered;
        case RedStore::Refusal::AccountTaken:
            return kTipAccountTaken;
        case RedStore::Refusal::DailyLimit:
            return kTipDailyLimit;
    }
    // Reached only by a value outside the cases above; without it such a value would run off the
    // end of a function that must return a string.
    return kTipNotCovered;
}

// Longest name, account or phone number stored with a withdrawal.
constexpr size_t kMaxDetailBytes = 128;

// A reply is the bare JSON text, nothing after it.
void Reply(httplib::Response& res, const Json& json)
{
    // Replies carry balances and results that change from call to call, so no cache may keep them.
    res.set_header("Cache-Control", "no-store");
    res.set_content(json.dump(), "application/json; charset=utf-8");
}

// Refusals are plain text with a newline, unlike the JSON of Reply, and the status tells a client
// which of the two it got.
void Reject(httplib::Response& res, int status, const std::string& reason)
{
    res.status = status;
    res.set_content(reason + "\n", "text/plain; charset=utf-8");
}

// Turns fen into yuan for a reply, so 1234 becomes 12.34. Most such fractions are inexact in a
// double, so the result is for output and not for further sums.
double Yuan(int64_t fen)
{
    return static_cast<double>(fen) / 100.0;
}

// What a route does with a decoded request; returns false with `error` set for malformed input.
using Handler = std::function<bool(ServerContext&, const RedMessage&, httplib::Response&, std::string& error)>;

// Reads the client's details into `info`, stopping at the first field that fails with its reason
// in `error`. The player is looked up by message.deviceUdid and message.gamePackage; the fields of
// the same meaning in the body only fill `info`.
bool HandleLogin(ServerContext& context, const RedMessage& message, httplib::Response& res, std::string& error)
{
    RedStore::LoginInfo info;
    if (!message.String("device", info.device, error) || !message.String("deviceidfa", info.deviceIdfa, error) ||
        !message.String("appversion", info.appVersion, error) ||
        !message.String("deviceudid", info.deviceUdid, error) ||
        !message.String("gamePackage", info.gamePackage, error) ||
        !message.String("realGamePackage", info.realGamePackage, error))
        return false;
    const auto player = context.red.Login({message.deviceUdid, message.gamePackage}, info, context.clock.NowMs());
    // maxPassedID and surplusTurntableNum are fixed at 0 here; the other values come from the
    // player that Login returned.
    Reply(res, Json{{"id", player.id},
                    {"hasRedPacket", player.hasPacket},
                    {"sumCash", Yuan(player.balanceFen)},
                    {"maxPassedID", 0},
                    {"surplusTurntableNum", 0}});
    return true;
}

bool HandleLookAd(ServerContext& context, const RedMessage& message, httplib::Response& res, std::string& error)
{
    int64_t passedId = -1;
    // A field that Integer refuses ends the request before Ask runs; the value itself goes no
    // further.
    if (!message.Integer("currentPassedID", passedId, error)) return false;
    const bool has = context.red.Ask({message.deviceUdid, message.gamePackage}, context.clock.NowMs());
    Reply(res, Json{{"hasRedPacket", has}});
    return true;
}

// Opens the waiting packet. No field of the body is read here, so once the message is decoded this
// handler has no way to fail, and an empty result still goes out as a 200 reply.
bool HandleCash(ServerContext& context, const RedMessage& message, httplib::Response& res, std::string&)
{
    const auto opened = context.red.Open({message.deviceUdid, message.gamePackage}, context.clock.NowMs());
    // hasRedPacket is false whatever Open returned; the next packet is announced by the login or
    // look-ad reply.
    Reply(res, Json{{"redMoney", Yuan(opened.amountFen)},
                    {"sumCash", Yuan(opened.balanceFen)},
                    {"hasRedPacket", false},
                    {"isIndulge", opened.capReached}});
    return true;
}

// Checks a withdrawal in full before the store sees it. Malformed input returns false and becomes
// a 400, while a refusal by the store, such as a balance that is too low, is a 200 reply with
// isCash false and the reason in TIP.
bool HandleCashTrigger(ServerContext& context, const RedMessage& message, httplib::Response& res, std::string& error)
{
    double cashNum = 0;
    RedStore::WithdrawalRequest request;
    if (!message.Number("cashNum", cashNum, error) || !message.String("aliPayAccount", request.payAccount, error) ||
        !message.String("phoneNumber", request.phone, error) || !message.String("realName", request.realName, error))
        return false;
    // The finite test is needed besides the sign test, because NaN <= 0 is false and NaN would
    // pass.
    if (!std::isfinite(cashNum) || cashNum <= 0) {
        error = "cashNum must be a positive amount";
        return false;
    }
    const double fen = cashNum * 100.0;
    // Compared as a double before rounding, since llround gives no defined value for a number
    // outside its range.
    if (fen > static_cast<double>(RedPolicy::kMaxWithdrawalFen)) {
        error = fmt::format("cashNum must be at most {} yuan", RedPolicy::kMaxWithdrawalFen / 100);
        return false;
    }
    request.amountFen = std::llround(fen);
    // Multiplying by 100 leaves small errors, which the tolerance accepts: 0.29 gives about
    // 28.999999999999996 and rounds to 29. 0.125 gives 12.5, rounds to 13 and is refused for being
    // 0.5 off. The test for zero catches tiny amounts such as 0.000001, whose error of 0.0001 fen
    // is within the tolerance.
    if (request.amountFen <= 0 || std::fabs(fen - static_cast<double>(request.amountFen)) > 1e-3) {
        error = "cashNum must be a whole number of fen";
        return false;
    }
    // Pairs each field with its key, so the error can name the field that failed.
    for (const auto& [key, value] : {std::pair<const char*, const std::string*>{"aliPayAccount", &request.payAccount},
                                     {"phoneNumber", &request.phone},
                                     {"realName", &request.realName}}) {
        // The length counts bytes, not characters: a name in Chinese takes three UTF-8 bytes for a
        // common character, so 42 of them fit in 128.
        if (value->empty() || value->size() > kMaxDetailBytes) {
            error = fmt::format("{} must be 1 to {} bytes", key, kMaxDetailBytes);
            return false;
        }
    }
    // The first call that can change anything; by now the amount is a positive whole number of fen
    // within the limit and all three details are filled.
    const auto result = context.red.Withdraw({message.deviceUdid, message.gamePackage}, request, context.clock.NowMs());
    Reply(res, Json{{"isCash", result.accepted},
                    {"surplusCash", Yuan(result.balanceFen)},
                    {"uuid", result.uuid},
                    {"TIP", WithdrawalTip(result, context.red.Rules().thresholdFen)}});
    return true;
}

// Reports the player's last withdrawal. The creation time is sent as text, the milliseconds in
// decimal, so that it can also be empty.
bool HandleCashRecord(ServerContext& context, const RedMessage& message, httplib::Response& res, std::string&)
{
    const auto record = context.red.LastWithdrawal({message.deviceUdid, message.gamePackage}, context.clock.NowMs());
    // Without a withdrawal the fields stay empty, which the game reads as "no record".
    Reply(res, Json{{"uuid", record.uuid},
                    {"cashNum", record.amountFen / 100},
                    {"createTime", record.exists ? std::to_string(record.createdAtMs) : std::string()}});
    return true;
}

// Register and Handle both walk this table, so a pair added here is served by both.
const std::pair<const char*, Handler> kRoutes[] = {
    {"/login", HandleLogin},
    {"/look/ad/v2", HandleLookAd},
    {"/cash/v2", HandleCash},
    {"/cash/trigger/v2", HandleCashTrigger},
    {"/cash/record/v2", HandleCashRecord},
};

// The handler runs only if decoding succeeded, and whichever of the two fails has put its reason
// in `error`. A handler that returns true has already written the reply.
void Answer(ServerContext& context, const Handler& handler, const httplib::Request& req, const std::string& body,
            httplib::Response& res)
{
    RedMessage message;
    std::string error;
    if (!RedMessage::Decode(req, body, message, error) || !handler(context, message, res, error))
        Reject(res, 400, error);
}

// A body that cannot be read is refused with the status and reason ReadBody gave, before any
// decoding.
void Serve(ServerContext& context, const Handler& handler, const httplib::Request& req, httplib::Response& res,
           const httplib::ContentReader& reader)
{
    std::string body;
    BodyRefusal refusal;
    if (!ReadBody(reader, res, RedRoutes::kMaxBodyBytes, body, refusal)) {
        Reject(res, refusal.status, refusal.reason);
        return;
    }
    Answer(context, handler, req, body, res);
}

}  // namespace

void RedRoutes::Register(httplib::Server& server, ServerContext& context)
{
    for (const auto& route : kRoutes) {
        // Copied into the lambda, which runs long after this loop has ended. The context is held
        // by reference and must outlive the server.
        const Handler handler = route.second;
        server.Post(route.first, [&context, handler](const httplib::Request& req, httplib::Response& res,
                                                     const httplib::ContentReader& reader) {
            Serve(context, handler, req, res, reader);
        });
    }
}

// Compares whole paths, so a trailing slash or a query string in `path` does not match. True means
// that the request was answered, even if the answer was a 400.
bool RedRoutes::Handle(ServerContext& context, const std::string& path, const httplib::Request& req,
                       const std::string& body, httplib::Response& res)
{
    for (const auto& [route, handler] : kRoutes) {
        if (path != route) continue;
        Answer(context, handler, req, body, res);
        return true;
    }
    return false;
}

}  // namespace mahjong::server
