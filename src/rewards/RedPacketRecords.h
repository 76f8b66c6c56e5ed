#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The red-packet server's request bodies and replies. Requests are JSON objects of their fields
// in a fixed key order; a reply is read by key name, a key that is absent or of the wrong type
// keeps the field's default, and a reply that is not a JSON object is refused as a whole.
namespace tovrel {

namespace route {
inline constexpr const char* kLogin = "login";
inline constexpr const char* kLookAd = "look/ad/v2";
inline constexpr const char* kCash = "cash/v2";
inline constexpr const char* kCashTrigger = "cash/trigger/v2";
inline constexpr const char* kCashRecord = "cash/record/v2";
inline constexpr const char* kGamePass = "game/pass/v2";
}  // namespace route

struct CGLogin {
    std::string device, deviceidfa, appversion, deviceudid, gamePackage, realGamePackage;
    std::string Json() const;
};
struct CGLookAd {
    int currentPassedID = -1;
    std::string Json() const;
};
struct CGCashTrigger {
    float cashNum = 0;
    std::string aliPayAccount, phoneNumber, realName;
    std::string Json() const;
};
// "cash/v2" and "cash/record/v2" send an empty object.
inline std::string EmptyBody()
{
    return "{}";
}

// A balance field that the reply did not carry, or carried unreadable, stays at kNoBalance.
constexpr float kNoBalance = -1;

struct GCLogin {
    int64_t id = 0;
    bool hasRedPacket = false;
    float sumCash = kNoBalance;
    int maxPassedID = 0;
    int surplusTurntableNum = 0;
    static std::optional<GCLogin> Parse(const std::string& text);
};
struct GCLookAd {
    bool hasRedPacket = false;
    static std::optional<GCLookAd> Parse(const std::string& text);
};
struct GCCash {
    float redMoney = 0;
    float sumCash = kNoBalance;
    bool hasRedPacket = false;
    bool isIndulge = false;
    static std::optional<GCCash> Parse(const std::string& text);
};
struct GCCashTrigger {
    bool isCash = false;
    float surplusCash = kNoBalance;
    std::string uuid;
    std::string TIP;
    static std::optional<GCCashTrigger> Parse(const std::string& text);
};
struct GCCashRecord {
    std::string uuid;
    int cashNum = 0;
    std::string createTime;  // decimal Unix milliseconds
    static std::optional<GCCashRecord> Parse(const std::string& text);
};

// The red-packet configuration document: the server base addresses and a suggested threshold.
struct RemoteConfig {
    std::vector<std::string> remoteUrl;
    int getCashLimit = 0;
    // The document, or nothing when it is not an object with a non-empty list of addresses.
    static std::optional<RemoteConfig> Parse(const std::string& text);
    std::string Json() const;
};

// The last withdrawal as the record panel shows it.
struct CashRecord {
    std::string cashID;
    std::string cashDate;
    int cashNum = 0;
};

// `value` as the game shows amounts: the shortest text that reads back as the same float
// ("0.3", "12.5", "30").
std::string MoneyText(float value);
// The date text of `createTime` milliseconds after 1970-01-01 08:00:00 (China Standard Time),
// "yyyy/M/d H:mm:ss"; nothing when the text is not a decimal integer or the date falls outside the
// years 1 to 9999.
std::optional<std::string> CashDateText(const std::string& createTime);

}  // namespace tovrel
