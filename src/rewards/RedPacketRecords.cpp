#include "rewards/RedPacketRecords.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/NumberText.h"
#include "engine/WallClock.h"

namespace tovrel {

using nlohmann::ordered_json;

namespace {

// The reply as an object, or nothing when it is not one.
std::optional<nlohmann::json> Object(const std::string& text)
{
    // With exceptions turned off, malformed text gives a discarded value, which the next test
    // refuses together with arrays and bare values.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    return j;
}

void Read(const nlohmann::json& j, const char* key, bool& out)
{
    auto it = j.find(key);
    if (it != j.end() && it->is_boolean()) out = it->get<bool>();
}
void Read(const nlohmann::json& j, const char* key, float& out)
{
    // Any JSON number will do, so 30 and 30.0 both read as 30.
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return;
    double v = it->get<double>();
    // The range is tested as a double first, because casting a value beyond float's range is
    // undefined.
    if (std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max()) out = static_cast<float>(v);
}
template <class Int>
void ReadInt(const nlohmann::json& j, const char* key, Int& out)
{
    auto it = j.find(key);
    if (it == j.end()) return;
    // A number written with a decimal point counts as a float, so 3.0 keeps the default. So does
    // 3000000000 for an int, instead of being cut down by the cast.
    if (it->is_number_integer()) {
        long long v = it->get<long long>();
        if (v >= static_cast<long long>(std::numeric_limits<Int>::min()) &&
            v <= static_cast<long long>(std::numeric_limits<Int>::max()))
            out = static_cast<Int>(v);
    }
}
void Read(const nlohmann::json& j, const char* key, std::string& out)
{
    auto it = j.find(key);
    if (it == j.end()) return;
    if (it->is_string())
        out = it->get<std::string>();
    else if (it->is_number_integer())
        out = std::to_string(it->get<long long>());  // a createTime sent as a number
}

}  // namespace

std::string CGLogin::Json() const
{
    // ordered_json keeps the order of insertion, while plain json would sort the keys, so the
    // order of these assignments is the order on the wire.
    ordered_json j;
    j["device"] = device;
    j["deviceidfa"] = deviceidfa;
    j["appversion"] = appversion;
    j["deviceudid"] = deviceudid;
    j["gamePackage"] = gamePackage;
    j["realGamePackage"] = realGamePackage;
    // Bytes that are not valid UTF-8 become replacement characters; the default handler would
    // throw.
    return j.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

std::string CGLookAd::Json() const
{
    ordered_json j;
    j["currentPassedID"] = currentPassedID;
    return j.dump();
}

std::string CGCashTrigger::Json() const
{
    ordered_json j;
    // The float is widened to a double, so a whole amount of 30 is written as 30.0.
    j["cashNum"] = cashNum;
    j["aliPayAccount"] = aliPayAccount;
    j["phoneNumber"] = phoneNumber;
    j["realName"] = realName;
    return j.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

// An empty object still gives a record, with every field at its default, so callers cannot tell an
// absent key from a zero.
std::optional<GCLogin> GCLogin::Parse(const std::string& text)
{
    auto j = Object(text);
    if (!j) return std::nullopt;
    GCLogin r;
    ReadInt(*j, "id", r.id);
    Read(*j, "hasRedPacket", r.hasRedPacket);
    Read(*j, "sumCash", r.sumCash);
    ReadInt(*j, "maxPassedID", r.maxPassedID);
    ReadInt(*j, "surplusTurntableNum", r.surplusTurntableNum);
    return r;
}

std::optional<GCLookAd> GCLookAd::Parse(const std::string& text)
{
    auto j = Object(text);
    if (!j) return std::nullopt;
    GCLookAd r;
    Read(*j, "hasRedPacket", r.hasRedPacket);
    return r;
}

std::optional<GCCash> GCCash::Parse(const std::string& text)
{
    auto j = Object(text);
    if (!j) return std::nullopt;
    GCCash r;
    Read(*j, "redMoney", r.redMoney);
    Read(*j, "sumCash", r.sumCash);
    Read(*j, "hasRedPacket", r.hasRedPacket);
    Read(*j, "isIndulge", r.isIndulge);
    return r;
}

std::optional<GCCashTrigger> GCCashTrigger::Parse(const std::string& text)
{
    auto j = Object(text);
    if (!j) return std::nullopt;
    GCCashTrigger r;
    Read(*j, "isCash", r.isCash);
    Read(*j, "surplusCash", r.surplusCash);
    Read(*j, "uuid", r.uuid);
    Read(*j, "TIP", r.TIP);
    return r;
}

std::optional<GCCashRecord> GCCashRecord::Parse(const std::string& text)
{
    auto j = Object(text);
    if (!j) return std::nullopt;
    GCCashRecord r;
    Read(*j, "uuid", r.uuid);
    ReadInt(*j, "cashNum", r.cashNum);
    Read(*j, "createTime", r.createTime);
    return r;
}

std::string MoneyText(float value)
{
    if (!std::isfinite(value)) return "0";
    std::string text = engine::NumberText::Fixed(value);
    return text.empty() ? fmt::format("{}", value) : text;
}

std::optional<std::string> CashDateText(const std::string& createTime)
{
    // At most 18 characters always fit a long long, so neither stoll nor adding the offset can
    // overflow.
    if (createTime.empty() || createTime.size() > 18) return std::nullopt;
    size_t start = createTime[0] == '-' ? 1 : 0;
    if (start == createTime.size()) return std::nullopt;
    for (size_t i = start; i < createTime.size(); ++i)
        if (createTime[i] < '0' || createTime[i] > '9') return std::nullopt;
    const long long ms = std::stoll(createTime);
    constexpr long long kChinaOffsetMs = 8LL * 3600 * 1000;
    // Only the years 1 to 9999 have a date to show; beyond them the clock's tick count overflows.
    constexpr long long kFirstMs = -62'135'596'800'000LL, kLastMs = 253'402'300'799'999LL;
    // The limits apply to the shifted time, the one that is displayed.
    if (ms + kChinaOffsetMs < kFirstMs || ms + kChinaOffsetMs > kLastMs) return std::nullopt;
    // The eight hours are already added, so the parts are read as they stand: "0" becomes
    // 28,800,000 ms and shows as "1970/1/1 8:00:00".
    engine::DateTime t = engine::DateTime::FromUnixMillis(ms + kChinaOffsetMs, engine::DateTime::Kind::Local);
    return fmt::format("{}/{}/{} {}:{:02}:{:02}", t.Year(), t.Month(), t.Day(), t.Hour(), t.Minute(), t.Second());
}

}  // namespace tovrel
