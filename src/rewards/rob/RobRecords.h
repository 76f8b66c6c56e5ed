#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The rob routes' request bodies and replies. A request is the JSON object of its fields, base
// first; its reply type is its record name with "CGData" turned into "GCData", and its route is
// that reply type from the first "_" on, lower-cased, with every "_" a "/". A reply is read by
// key name: a key that is absent or of the wrong type keeps the field's default, and a reply that
// is not a JSON object is refused as a whole.
namespace TR::Rob {

// One target offered by the server.
struct RobModule {
    static constexpr int kCanRob = 3, kRobbed = 2, kFailed = 1;
    double money = 0;  // yuan
    int robID = 0;
    int state = 0;  // kCanRob, kRobbed or kFailed
    std::string username;
};

// A player's name as the rob screens show it: the server's numbered "玩家" names in the system
// language, any other name as the server gave it.
std::string ShownPlayerName(const std::string& username);

// One line of the player's rob history.
struct RobRecordEntity {
    int userID = 0;
    int id = 0;
    double param = 0;  // the amount
    int type = 0;
    std::string userName;
    int64_t createTime = 0;  // Unix milliseconds
    int64_t updateTime = 0;
};

// Requests: `Name` is the record's name, from which the reply type and the route follow.
struct CGData {
    int64_t userID = 0;
    virtual ~CGData() = default;
    virtual const char* Name() const = 0;
    // The body: the public fields as a JSON object, base class first.
    virtual std::string Json() const;
};
struct CGData_Rob : CGData {
    const char* Name() const override { return "CGData_Rob"; }
};
struct CGData_Rob_Trigger : CGData {
    int robID = 0;
    const char* Name() const override { return "CGData_Rob_Trigger"; }
    std::string Json() const override;
};
struct CGData_Rob_Add : CGData {
    const char* Name() const override { return "CGData_Rob_Add"; }
};
struct CGData_Rob_Change : CGData {
    const char* Name() const override { return "CGData_Rob_Change"; }
};
struct CGData_Rob_Record : CGData {
    int type = 1;
    const char* Name() const override { return "CGData_Rob_Record"; }
    std::string Json() const override;
};
struct CGData_Rob_Result : CGData {
    const char* Name() const override { return "CGData_Rob_Result"; }
};

// "CGData_Rob_Trigger" -> "GCData_Rob_Trigger".
std::string ReplyType(const std::string& requestName);
// "GCData_Rob_Trigger" -> "/rob/trigger".
std::string UrlSuffix(const std::string& replyType);

// Replies.
struct GCData {
    virtual ~GCData() = default;
};
struct GCData_Rob : GCData {
    bool result = false;
    int robAddADTime = 0;  // seconds
    double sumCash = 0;
    int64_t userID = 0;
    int surplusRobNum = 0;
    int todaySuccessNum = 0;
    int totalSuccessNum = 0;
    std::vector<RobModule> robList;
};
struct GCData_Rob_Trigger : GCData {
    static constexpr double kNoBalance = -1;  // the reply carried no balance
    bool robResult = false;
    int surplusRobNum = 0;
    double redMoney = 0;
    double sumCash = kNoBalance;
    std::vector<RobModule> robList;
    int todaySuccessNum = 0;
    int totalSuccessNum = 0;
};
struct GCData_Rob_Add : GCData {
    bool result = false;
    int surplusRobNum = 0;
    int robAddADTime = 0;
    int todaySuccessNum = 0;
    int totalSuccessNum = 0;
};
struct GCData_Rob_Change : GCData {
    std::vector<RobModule> robList;
    int todaySuccessNum = 0;
    int totalSuccessNum = 0;
};
struct GCData_Rob_Record : GCData {
    int totalSuccessNum = 0;
    std::vector<RobRecordEntity> record;
    int type = 0;
    bool result = false;
};
struct GCData_Rob_Result : GCData {
    bool result = false;
};

// The reply `text` read into the record named `replyType`; null when the type is none of the six,
// the text is not a JSON object, or it holds a negative id or an amount outside 0 to the largest
// float (a malformed reply).
std::unique_ptr<GCData> ParseReply(const std::string& replyType, const std::string& text);

// An amount as the rob screens show it: the shortest text that reads back as the same value
// ("0.5", "12.25", "3"); "0" for a value that is not finite.
std::string AmountText(double value);

}  // namespace TR::Rob
