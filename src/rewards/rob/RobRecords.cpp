/*
 * Converts rob requests to JSON and reply text to typed records, and derives reply types and
 * routes from request names. ParseReply parses the text once, refuses the whole reply if an id or
 * amount is implausible, and then picks the fields by reply type. A single field that is absent or
 * of the wrong kind does not fail the reply: the Read helpers leave the record's default in place.
 * The last two functions prepare amounts and player names for display.
 */
#include "rewards/rob/RobRecords.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <limits>

#include <nlohmann/json.hpp>

#include "config/Lang.h"
#include "engine/NumberText.h"

namespace TR::Rob {

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// bool is an integral type too, but this plain overload is preferred over the integer template, so
// flags accept JSON true and false and not 0 or 1.
void Read(const json& j, const char* key, bool& out)
{
    auto it = j.find(key);
    if (it != j.end() && it->is_boolean()) out = it->get<bool>();
}
void Read(const json& j, const char* key, double& out)
{
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return;
    const double v = it->get<double>();
    if (std::isfinite(v)) out = v;
}
template <class Int>
void Read(const json& j, const char* key, Int& out) requires std::is_integral_v<Int>
{
    auto it = j.find(key);
    if (it == j.end()) return;
    // The parser stores non-negative whole numbers as unsigned, so the second branch serves the
    // negative ones. A value outside the field's range is skipped, not wrapped: 3000000000 leaves
    // a 32-bit int at its default. So does 3.0, which is stored as a floating-point number.
    if (it->is_number_unsigned()) {
        const auto v = it->get<unsigned long long>();
        if (v <= static_cast<unsigned long long>(std::numeric_limits<Int>::max())) out = static_cast<Int>(v);
    } else if (it->is_number_integer()) {
        const auto v = it->get<long long>();
        if (v >= static_cast<long long>(std::numeric_limits<Int>::min()) &&
            v <= static_cast<long long>(std::numeric_limits<Int>::max()))
            out = static_cast<Int>(v);
    }
}
void Read(const json& j, const char* key, std::string& out)
{
    auto it = j.find(key);
    if (it != j.end() && it->is_string()) out = it->get<std::string>();
}

// The entries of the array at `key` that are objects; anything else is skipped.
template <class Row, class Fill>
void ReadRows(const json& j, const char* key, std::vector<Row>& out, Fill fill)
{
    auto it = j.find(key);
    if (it == j.end() || !it->is_array()) return;
    for (const json& e : *it) {
        if (!e.is_object()) continue;
        // A fresh row for each entry, so a key missing in one entry cannot inherit the value of
        // the entry before it.
        Row row;
        fill(e, row);
        out.push_back(std::move(row));
    }
}

void FillModule(const json& e, RobModule& m)
{
    Read(e, "money", m.money);
    Read(e, "robID", m.robID);
    Read(e, "state", m.state);
    Read(e, "username", m.username);
}

void FillRecord(const json& e, RobRecordEntity& r)
{
    Read(e, "userID", r.userID);
    Read(e, "id", r.id);
    Read(e, "param", r.param);
    Read(e, "type", r.type);
    Read(e, "userName", r.userName);
    Read(e, "createTime", r.createTime);
    Read(e, "updateTime", r.updateTime);
}

// A player id or an amount that no server of ours sends (a negative id, a balance past what the
// wallet can hold) makes the whole reply malformed: the keys at `ids` must hold ids of 0 or more,
// the keys at `amounts` yuan from 0 to the largest float, wherever they are present.
bool Plausible(const json& j, std::initializer_list<const char*> ids, std::initializer_list<const char*> amounts)
{
    for (const char* key : ids) {
        auto it = j.find(key);
        // is_number_integer is also true for unsigned values. They are excluded before the signed
        // read, where a very large id could come out negative and be refused by mistake.
        if (it != j.end() && it->is_number_integer() && !it->is_number_unsigned() && it->get<long long>() < 0)
            return false;
    }
    for (const char* key : amounts) {
        auto it = j.find(key);
        // An amount that is not a number is passed over here; Read ignores it later and the
        // default stays.
        if (it == j.end() || !it->is_number()) continue;
        const double v = it->get<double>();
        // Phrased as "not within the range" so that NaN, which fails every comparison, is refused
        // as well.
        if (!(v >= 0 && v <= std::numeric_limits<float>::max())) return false;
    }
    return true;
}

// Every object of the array at `key` is plausible (see above).
bool PlausibleRows(const json& j, const char* key, std::initializer_list<const char*> ids,
                   std::initializer_list<const char*> amounts)
{
    auto it = j.find(key);
    // A missing array counts as plausible, because the reply types carry different lists.
    if (it == j.end() || !it->is_array()) return true;
    return std::all_of(it->begin(), it->end(),
                       [&](const json& e) { return !e.is_object() || Plausible(e, ids, amounts); });
}

// Whether the reply of type `replyType` holds only ids and amounts a server could mean.
bool PlausibleReply(const std::string& replyType, const json& j)
{
    // These keys are checked whatever the reply type is, even if that type does not read them.
    if (!Plausible(j, {"userID"}, {"sumCash", "redMoney"})) return false;
    if (!PlausibleRows(j, "robList", {"robID"}, {"money"})) return false;
    // The history rows are checked for the record reply alone, the one type that reads them.
    return replyType != "GCData_Rob_Record" || PlausibleRows(j, "record", {"userID", "id"}, {"param"});
}

std::string Dump(const ordered_json& j)
{
    // Compact output on one line. Invalid UTF-8 is replaced with a substitute character, where the
    // default handler would throw.
    return j.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

}  // namespace

std::string CGData::Json() const
{
    ordered_json j;
    j["userID"] = userID;
    return Dump(j);
}

std::string CGData_Rob_Trigger::Json() const
{
    // The ordered type writes keys in the order they are added, so robID 7 for player 5 gives
    // {"userID":5,"robID":7}.
    ordered_json j;
    j["userID"] = userID;
    j["robID"] = robID;
    return Dump(j);
}

std::string CGData_Rob_Record::Json() const
{
    ordered_json j;
    j["userID"] = userID;
    j["type"] = type;
    return Dump(j);
}

std::string ReplyType(const std::string& requestName)
{
    std::string out = requestName;
    // The prefix counts at the very start and nowhere else; other names come back unchanged.
    // CGData_Rob becomes GCData_Rob.
    if (out.rfind("CGData", 0) == 0) out.replace(0, 6, "GCData");
    return out;
}

std::string UrlSuffix(const std::string& replyType)
{
    // The route starts at the first underscore: GCData_Rob_Record gives "/rob/record" and
    // GCData_Rob gives "/rob". A name without an underscore adds nothing to the address.
    const size_t first = replyType.find('_');
    if (first == std::string::npos) return "";
    std::string out = replyType.substr(first);
    // tolower is undefined for negative values, which a plain char can hold, hence the cast to
    // unsigned char.
    for (char& c : out) c = c == '_' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::unique_ptr<GCData> ParseReply(const std::string& replyType, const std::string& text)
{
    // With exceptions turned off, broken text yields a discarded value, which the next line turns
    // into a null result.
    const json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !PlausibleReply(replyType, j)) return nullptr;
    if (replyType == "GCData_Rob") {
        auto r = std::make_unique<GCData_Rob>();
        Read(j, "result", r->result);
        Read(j, "robAddADTime", r->robAddADTime);
        Read(j, "sumCash", r->sumCash);
        Read(j, "userID", r->userID);
        Read(j, "surplusRobNum", r->surplusRobNum);
        Read(j, "todaySuccessNum", r->todaySuccessNum);
        Read(j, "totalSuccessNum", r->totalSuccessNum);
        ReadRows(j, "robList", r->robList, FillModule);
        return r;
    }
    if (replyType == "GCData_Rob_Trigger") {
        auto r = std::make_unique<GCData_Rob_Trigger>();
        Read(j, "robResult", r->robResult);
        Read(j, "surplusRobNum", r->surplusRobNum);
        Read(j, "redMoney", r->redMoney);
        Read(j, "sumCash", r->sumCash);
        ReadRows(j, "robList", r->robList, FillModule);
        Read(j, "todaySuccessNum", r->todaySuccessNum);
        Read(j, "totalSuccessNum", r->totalSuccessNum);
        return r;
    }
    if (replyType == "GCData_Rob_Add") {
        auto r = std::make_unique<GCData_Rob_Add>();
        Read(j, "result", r->result);
        Read(j, "surplusRobNum", r->surplusRobNum);
        Read(j, "robAddADTime", r->robAddADTime);
        Read(j, "todaySuccessNum", r->todaySuccessNum);
        Read(j, "totalSuccessNum", r->totalSuccessNum);
        return r;
    }
    if (replyType == "GCData_Rob_Change") {
        auto r = std::make_unique<GCData_Rob_Change>();
        ReadRows(j, "robList", r->robList, FillModule);
        Read(j, "todaySuccessNum", r->todaySuccessNum);
        Read(j, "totalSuccessNum", r->totalSuccessNum);
        return r;
    }
    if (replyType == "GCData_Rob_Record") {
        auto r = std::make_unique<GCData_Rob_Record>();
        Read(j, "totalSuccessNum", r->totalSuccessNum);
        ReadRows(j, "record", r->record, FillRecord);
        Read(j, "type", r->type);
        Read(j, "result", r->result);
        return r;
    }
    if (replyType == "GCData_Rob_Result") {
        auto r = std::make_unique<GCData_Rob_Result>();
        Read(j, "result", r->result);
        return r;
    }
    // An unknown type gives null just as a malformed reply does, so callers cannot tell the two
    // apart by the result.
    return nullptr;
}

std::string AmountText(double value)
{
    // Infinity and NaN are shown as 0 and do not reach the number formatter.
    if (!std::isfinite(value)) return "0";
    std::string text = engine::NumberText::Fixed(value);
    return text.empty() ? "0" : text;
}

std::string ShownPlayerName(const std::string& username)
{
    static const std::string prefix = "玩家";
    // A name that is just the prefix is returned as it is. Without the size test its empty rest
    // would pass the digit check below, since all_of is true for an empty range.
    if (username.size() <= prefix.size() || username.compare(0, prefix.size(), prefix) != 0) return username;
    const std::string number = username.substr(prefix.size());
    // 玩家123 is split into the template and 123, so the word can be translated; 玩家abc is taken for
    // a chosen name and stays whole.
    if (!std::all_of(number.begin(), number.end(), [](unsigned char c) { return std::isdigit(c); })) return username;
    return TovrelGames::i18n::Lang::Format("玩家{0}", number);
}

}  // namespace TR::Rob
