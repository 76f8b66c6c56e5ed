#pragma once
#include <cstdint>
#include <string>

#include "Database.h"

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

    struct WithdrawalResult {
        bool accepted = false;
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

    // Creates the tables when missing.
    explicit RedStore(Database& db);

    // The player of `device` (registered when new), with the login details stored.
    PlayerState Login(const Device& device, const LoginInfo& info, int64_t nowMs);

    // Whether a packet is waiting for the player, offering a new one when the rules allow.
    bool Ask(const Device& device, int64_t nowMs);

    // Opens the waiting packet and pays it; with none waiting, answers the last opened one unpaid.
    OpenResult Open(const Device& device, int64_t nowMs);

    // Takes a withdrawal when the balance covers it, writing its record with a fresh uuid.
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

    Database& db_;
};

}  // namespace mahjong::server
