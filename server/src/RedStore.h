#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Database.h"
#include "RedPolicy.h"

namespace mahjong::server {

// The red-packet side of the database: players (one per device id), the packets offered to them, the
// withdrawals they asked for, and the ledger of every change of a balance. Each operation is one
// transaction: a balance and its ledger row change together or not at all, a balance never goes
// negative, and two requests of one player running at once never pay twice.
class RedStore {
public:
    // Who sent a request: the device id and package name of its headers.
    struct Device {
        std::string udid;
        std::string gamePackage;
    };

    // What a login body says about the device (stored with the player, never used to decide money).
    struct LoginInfo {
        std::string device, deviceIdfa, appVersion, deviceUdid, gamePackage, realGamePackage;
    };

    struct PlayerState {
        int64_t id = 0;
        int64_t balanceFen = 0;
        bool hasPacket = false;  // a packet is offered and not yet opened
    };

    struct OpenResult {
        int64_t amountFen = 0;  // what the opened packet holds (0 when the player never had one)
        int64_t balanceFen = 0;
        bool paid = false;  // false when this open answered a packet opened before
        bool capReached = false;
    };

    struct WithdrawalRequest {
        int64_t amountFen = 0;
        std::string payAccount, phone, realName;
    };

    // Why a withdrawal was not taken.
    enum class Refusal {
        None,
        BelowThreshold,  // less than the served threshold
        NotCovered,      // more than the balance
        AccountTaken,    // the payment account is bound to another device
        DailyLimit,      // the device or the account has made its withdrawals for the day
    };

    struct WithdrawalResult {
        bool accepted = false;
        Refusal refusal = Refusal::None;
        bool repeated = false;  // answered an accepted withdrawal of moments ago; nothing more taken
        int64_t balanceFen = 0;
        std::string uuid;
    };

    struct CashRecord {
        bool exists = false;
        std::string uuid;
        int64_t amountFen = 0;
        int64_t createdAtMs = 0;
    };

    // The money rules that are settings: the withdrawal threshold (from the served document) and
    // the daily withdrawals per device and per payment account.
    struct Limits {
        int64_t thresholdFen = RedPolicy::kDefaultThresholdFen;
        int64_t withdrawalsPerDevice = RedPolicy::kDefaultWithdrawalsPerDevice;
        int64_t withdrawalsPerAccount = RedPolicy::kDefaultWithdrawalsPerAccount;
    };

    // Creates the tables when missing.
    RedStore(Database& db, Limits limits);

    // The same with the default limits.
    explicit RedStore(Database& db);

    const Limits& Rules() const { return limits_; }

    // The player of `device` (registered when new), with the login details stored.
    PlayerState Login(const Device& device, const LoginInfo& info, int64_t nowMs);

    // Whether a packet is waiting for the player, offering a new one when the rules allow.
    bool Ask(const Device& device, int64_t nowMs);

    // Opens the waiting packet and pays it; with none waiting, answers the last opened one unpaid.
    OpenResult Open(const Device& device, int64_t nowMs);

    // Takes a withdrawal when it reaches the threshold, the balance covers it, its payment account is
    // this device's (bound to the first device that withdraws to it) and neither the device nor the
    // account has used up its withdrawals of the day; writes its record with a fresh uuid.
    WithdrawalResult Withdraw(const Device& device, const WithdrawalRequest& request, int64_t nowMs);

    // The player's last withdrawal, if any.
    CashRecord LastWithdrawal(const Device& device, int64_t nowMs);

private:
    // A player as a change starts: id, balance and the waiting packet, if any.
    struct Player {
        int64_t id = 0;
        int64_t balanceFen = 0;
        int64_t waitingPacketId = 0;  // 0: none waiting
        int64_t waitingSeq = 0;
    };

    // The player of `device`, registering it first when new. Runs inside a transaction.
    Player Find(const Device& device, int64_t nowMs);
    void Upgrade();
    int64_t OffersOnDay(int64_t playerId, int64_t day);
    // The one number a COUNT(*) query answers.
    int64_t Count(const char* sql, const std::vector<Database::Value>& params);

    Database& db_;
    Limits limits_;
};

}  // namespace mahjong::server
