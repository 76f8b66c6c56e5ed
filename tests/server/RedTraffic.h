#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/RedClient.h"

namespace mahjong::testing {

// Simulated players of the red-packet and rob routes, as the benchmarks and the several-node test
// drive them: asking for packets, opening them (some opens sent twice, as the game re-sends an
// unanswered one), logging in, reading their withdrawal record and withdrawing, and, for a third of
// the requests, robbing each other (status, result, trigger, buying attempts, new lists, records).
//
// Every request goes through a `Timed` call the driver gives, which picks the server (node) the
// request goes to, measures it and counts failures:
//   const Timed timed = [&](const RedCall& call) { return call(client); };

// One request on the client the driver picked.
using RedCall = std::function<nlohmann::json(RedClient&)>;
using Timed = std::function<nlohmann::json(const RedCall&)>;

// A reply the server gave about a player's money: it must match a committed ledger row afterwards.
struct Acknowledged {
    std::string udid;
    const char* reason;  // the ledger reason the change books: "packet", "rob" or "withdrawal"
    int64_t deltaFen;    // the change the reply reports (a repeated open reports the earlier packet)
    int64_t balanceFen;  // the balance the reply reports
    std::string uuid;    // a withdrawal's uuid
};

struct TrafficResult {
    int64_t opened = 0;
    int64_t withdrawals = 0;
    int64_t robs = 0;
    std::vector<Acknowledged> acknowledged;  // filled only when the driver asks for it
};

// What a simulated player keeps between its steps.
struct TrafficPlayer {
    std::string udid;
    int64_t id = 0;
    int64_t step = 0;
    int64_t robStep = 0;
    nlohmann::json target;  // picked for the attempt whose result was asked for
    int64_t attemptsLeft = 0;
};

// Settings of a run of simulated players.
struct TrafficShape {
    double withdrawYuan = 0.5;      // every other withdrawal asks for this...
    double bigWithdrawYuan = 30.0;  // ...and the others for this
    bool keepAcknowledged = false;  // record every money reply in TrafficResult::acknowledged
};

// One rob request of the player, going round status, result and trigger as the game does, with a
// bought attempt when none are left, and now and then a new list or the record.
inline void RobStep(TrafficPlayer& p, TrafficResult& result, const Timed& timed, const TrafficShape& shape)
{
    const int64_t n = p.robStep++;
    if (!p.target.is_null()) {
        ++result.robs;
        const nlohmann::json robId = p.target["robID"];
        const auto reply = timed([&](RedClient& c) { return c.Rob("rob/trigger", p.udid, p.id, {{"robID", robId}}); });
        p.target = nullptr;
        if (!reply.is_object()) return;
        p.attemptsLeft = reply["surplusRobNum"].get<int64_t>();
        if (shape.keepAcknowledged && reply["robResult"] == true && Fen(reply["redMoney"]) > 0)
            result.acknowledged.push_back({p.udid, "rob", Fen(reply["redMoney"]), Fen(reply["sumCash"]), ""});
        return;
    }
    if (n % 16 == 7) {
        timed([&](RedClient& c) { return c.Rob("rob/record", p.udid, p.id, {{"type", 1}}); });
        return;
    }
    if (n % 16 == 11) {
        timed([&](RedClient& c) { return c.Rob("rob/change", p.udid, p.id); });
        return;
    }
    if (n % 2 == 0) {
        const auto status = timed([&](RedClient& c) { return c.Rob("rob", p.udid, p.id); });
        if (!status.is_object()) return;
        p.attemptsLeft = status["surplusRobNum"].get<int64_t>();
        if (status["todaySuccessNum"].get<int64_t>() > 9) p.attemptsLeft = 0;
        for (const auto& target : status["robList"])
            if (target["state"] == 3) {
                p.target = target;
                break;
            }
        return;
    }
    if (p.attemptsLeft <= 0 || p.target.is_null()) {
        p.target = nullptr;
        timed([&](RedClient& c) { return c.Rob("rob/add", p.udid, p.id); });
        return;
    }
}

// One simulated player's next step; a third of them are rob requests.
inline void PlayerStep(TrafficPlayer& p, TrafficResult& result, const Timed& timed, const TrafficShape& shape = {})
{
    const int64_t step = p.step++;
    const std::string& udid = p.udid;
    if (step == 0 || step % 50 == 0) {
        const auto login = timed([&](RedClient& c) { return c.Login(udid); });
        if (login.is_object()) p.id = login["id"].get<int64_t>();
        return;
    }
    if (step % 3 == 2 && p.id != 0) {
        // A picked target waits for its result first, then the trigger follows on the next rob step.
        if (!p.target.is_null() && !p.target.contains("asked")) {
            if (p.attemptsLeft <= 0) {
                p.target = nullptr;
            } else {
                const auto asked = timed([&](RedClient& c) { return c.Rob("rob/result", udid, p.id); });
                // Without an outcome (the attempts ran out meanwhile) the trigger would be refused.
                if (asked.is_object())
                    p.target["asked"] = true;
                else
                    p.target = nullptr;
                return;
            }
        }
        RobStep(p, result, timed, shape);
        return;
    }
    if (step % 10 == 3) {
        timed([&](RedClient& c) { return c.Record(udid); });
        return;
    }
    if (step % 10 == 5) {
        ++result.withdrawals;
        const double yuan = step % 20 == 15 ? shape.bigWithdrawYuan : shape.withdrawYuan;
        const std::string name = "玩家" + std::to_string(step);
        const auto reply = timed([&](RedClient& c) { return c.Withdraw(udid, yuan, name); });
        if (shape.keepAcknowledged && reply.is_object() && reply["isCash"] == true)
            result.acknowledged.push_back(
                {udid, "withdrawal", -Fen(yuan), Fen(reply["surplusCash"]), reply["uuid"].get<std::string>()});
        return;
    }
    const nlohmann::json asked = timed([&](RedClient& c) { return c.Ask(udid); });
    if (asked.is_object() && asked["hasRedPacket"] == true) {
        ++result.opened;
        for (int times = step % 5 == 1 ? 2 : 1; times > 0; --times) {
            const auto opened = timed([&](RedClient& c) { return c.Open(udid); });
            if (shape.keepAcknowledged && opened.is_object() && Fen(opened["redMoney"]) > 0)
                result.acknowledged.push_back({udid, "packet", Fen(opened["redMoney"]), Fen(opened["sumCash"]), ""});
        }
    }
}

}  // namespace mahjong::testing
