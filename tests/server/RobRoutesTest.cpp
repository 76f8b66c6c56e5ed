// The rob routes over real HTTP, against the server binary with its clock standing still.
#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "RobStore.h"
#include "server/RedServerFixture.h"

namespace {

using namespace mahjong::testing;
using nlohmann::json;

// Adds to the red-packet fixture what the rob routes need: players that carry the id from their
// login, since each rob request names both the device and that id.
class RobServer : public RedServer {
protected:
    // A logged-in player: its device id and player id.
    struct Player {
        std::string udid;
        int64_t id = 0;
    };

    Player NewPlayer(const std::string& tag)
    {
        Player p{Udid(tag)};
        const json login = Client().Login(p.udid);
        // GoogleTest allows ASSERT_ only in functions returning void, so a failed login is noted
        // here and the player goes on with id 0.
        EXPECT_TRUE(login.is_object());
        if (login.is_object()) p.id = login["id"].get<int64_t>();
        return p;
    }

    json Rob(const Player& p, const std::string& route, const json& extra = json::object())
    {
        return Client().Rob(route, p.udid, p.id, extra);
    }

    // The status of a 400, with the reason it gave.
    int Status(const std::string& route, const std::string& udid, const std::string& body,
               std::string* reason = nullptr)
    {
        // Goes below Client().Rob so that a body can be malformed on purpose; the four zero bytes
        // are the trailer of the short report form, added here so that cases hold just the JSON.
        const auto reply = Client().Raw(route, body + std::string(4, '\0'), udid.c_str());
        // -1 is no HTTP status, so a request without a reply cannot pass for the expected 400.
        if (!reply) return -1;
        if (reason) *reason = reply->body;
        return reply->status;
    }

    // Fills `p`'s balance with its first red packet (a quarter or more of the threshold).
    void GivePacket(const Player& p)
    {
        // A failed ASSERT_ leaves only this helper, and the calling test runs on.
        ASSERT_EQ(Client().Ask(p.udid)["hasRedPacket"], true);
        ASSERT_TRUE(Client().Open(p.udid).is_object());
    }
};

TEST_P(RobServer, FreshInstallSeesAListAndAnAttemptIsDecidedPaidAndRecorded)
{
    const Player me = NewPlayer("me");
    const json status = Rob(me, "rob");
    ASSERT_TRUE(status.is_object());
    EXPECT_EQ(status["result"], true);
    EXPECT_EQ(status["userID"], me.id);
    EXPECT_EQ(status["surplusRobNum"], 3);
    EXPECT_EQ(status["todaySuccessNum"], 0);
    EXPECT_EQ(status["robAddADTime"], 0);
    EXPECT_EQ(status["sumCash"], 0.0);
    // Fatal, because the test later reads the first entry of this list.
    ASSERT_EQ(status["robList"].size(), 5u);
    for (const auto& target : status["robList"]) {
        EXPECT_EQ(target["state"], 3);
        EXPECT_GT(target["money"].get<double>(), 0.0);
        EXPECT_FALSE(target["username"].get<std::string>().empty());
    }
    // Asking again before robbing keeps the same list.
    EXPECT_EQ(Rob(me, "rob")["robList"], status["robList"]);

    const json result = Rob(me, "rob/result");
    ASSERT_TRUE(result.is_object());
    // The outcome may go either way, so each later check is written for both: a success pays the
    // target's money and counts 1, a failure pays 0 and counts 0, and both use up one of the 3
    // attempts.
    const bool success = result["result"].get<bool>();
    EXPECT_EQ(Rob(me, "rob/result")["result"], success) << "the outcome is fixed until the attempt is made";

    const json target = status["robList"][0];
    const json trigger = Rob(me, "rob/trigger", {{"robID", target["robID"]}});
    ASSERT_TRUE(trigger.is_object());
    EXPECT_EQ(trigger["robResult"], success);
    EXPECT_EQ(trigger["surplusRobNum"], 2);
    EXPECT_EQ(trigger["todaySuccessNum"], success ? 1 : 0);
    EXPECT_EQ(trigger["totalSuccessNum"], success ? 1 : 0);
    EXPECT_EQ(Fen(trigger["redMoney"]), success ? Fen(target["money"]) : 0);
    // The balance was 0 before the attempt, so it now equals what the attempt paid.
    EXPECT_EQ(Fen(trigger["sumCash"]), Fen(trigger["redMoney"]));
    // A target starts in state 3 and can be robbed once: 2 marks it after a success, 1 after a
    // failure.
    EXPECT_EQ(trigger["robList"][0]["state"], success ? 2 : 1);
    EXPECT_EQ(Fen(Client().Login(me.udid)["sumCash"]), Fen(trigger["sumCash"])) << "the red-packet balance is the same";

    const json record = Rob(me, "rob/record", {{"type", 1}});
    ASSERT_TRUE(record.is_object());
    EXPECT_EQ(record["type"], 1);
    EXPECT_EQ(record["totalSuccessNum"], success ? 1 : 0);
    // A failed attempt is recorded as well, with an amount of 0, so there is one row whatever the
    // outcome.
    ASSERT_EQ(record["record"].size(), 1u);
    EXPECT_EQ(record["record"][0]["userName"], target["username"]);
    EXPECT_EQ(Fen(record["record"][0]["param"]), Fen(trigger["redMoney"]));
    // An exact match works because the clock stands still between the attempt and this question.
    EXPECT_EQ(record["record"][0]["createTime"].get<int64_t>(), Client().ClockMs());
}

TEST_P(RobServer, BadInputIsRefusedAndChangesNothing)
{
    const Player me = NewPlayer("me");
    const Player other = NewPlayer("other");
    const json mine = Rob(me, "rob");
    const json theirs = Rob(other, "rob");
    ASSERT_TRUE(mine.is_object() && theirs.is_object());
    // `other` makes one attempt, so its first target is spent.
    ASSERT_TRUE(Rob(other, "rob/result").is_object());
    ASSERT_TRUE(Rob(other, "rob/trigger", {{"robID", theirs["robList"][0]["robID"]}}).is_object());

    // Builds the body by hand, so a case can pair a device with any userID; fields in `extra` are
    // merged over it.
    const auto body = [](int64_t user, const json& extra = json::object()) {
        json b{{"userID", user}};
        b.update(extra);
        return b.dump();
    };
    const int64_t myTarget = mine["robList"][0]["robID"];
    const int64_t theirTarget = theirs["robList"][1]["robID"];
    // The three ids differ in why they are refused: `myTarget` is open but has no result asked
    // for, `theirTarget` is open but in the other player's list, and `spent` was used by the
    // trigger above.
    const int64_t spent = theirs["robList"][0]["robID"];
    const struct {
        const char* name;
        const char* route;
        std::string udid;
        std::string body;
    } cases[] = {
        {"device never logged in", "rob", Udid("stranger"), body(me.id)},
        {"userID of another device", "rob", me.udid, body(other.id)},
        {"userID of another device, result", "rob/result", me.udid, body(other.id)},
        {"userID missing", "rob", me.udid, "{}"},
        {"userID not an integer", "rob/add", me.udid, json{{"userID", std::to_string(me.id)}}.dump()},
        {"not a JSON object", "rob/change", me.udid, "[1]"},
        {"robID missing", "rob/trigger", me.udid, body(me.id)},
        {"trigger without a result", "rob/trigger", me.udid, body(me.id, {{"robID", myTarget}})},
        {"robID offered to another user", "rob/trigger", me.udid, body(me.id, {{"robID", theirTarget}})},
        {"robID never offered", "rob/trigger", me.udid, body(me.id, {{"robID", 99999999}})},
        {"trigger sent twice", "rob/trigger", other.udid, body(other.id, {{"robID", spent}})},
        {"record of an unknown type", "rob/record", me.udid, body(me.id, {{"type", 3}})},
        {"a house account's device id", "rob", "house:1", body(1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The audit is taken anew for each case, so a change is pinned to the request that made
        // it.
        const RedAudit before = Audit();
        std::string reason;
        EXPECT_EQ(Status(c.route, c.udid, c.body, &reason), 400);
        EXPECT_FALSE(reason.empty());
        EXPECT_EQ(Audit(), before);
    }
    // A trigger sent twice is refused even with a fresh result waiting for the next attempt.
    const json again = Rob(other, "rob/result");
    ASSERT_TRUE(again.is_object());
    const RedAudit before = Audit();
    EXPECT_EQ(Status("rob/trigger", other.udid, body(other.id, {{"robID", spent}})), 400);
    EXPECT_EQ(Audit(), before);
    // 3 attempts less the one real trigger: neither the refused repeats nor the result still
    // waiting cost one.
    EXPECT_EQ(Rob(other, "rob")["surplusRobNum"], 2);
}

TEST_P(RobServer, DailyAttemptsAndTheAddCooldownFollowTheServerClock)
{
    const Player me = NewPlayer("me");
    // One list serves all three attempts; each takes another entry, as a spent target is refused.
    json list = Rob(me, "rob")["robList"];
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Rob(me, "rob/result").is_object());
        const json trigger = Rob(me, "rob/trigger", {{"robID", list[i]["robID"]}});
        ASSERT_TRUE(trigger.is_object());
        EXPECT_EQ(trigger["surplusRobNum"], 2 - i);
    }
    EXPECT_EQ(Status("rob/result", me.udid, json{{"userID", me.id}}.dump()), 400) << "no attempt left to decide";

    // Each advance counts from the step before, so the steps happen at 0, 0, 59 and 60 seconds.
    // The cooldown of 60 set by the first is down to 1 at 59 seconds, and at 60 the next attempt
    // is granted and the cooldown starts again.
    const struct {
        double advanceSeconds;
        bool accepted;
        int attemptsLeft;
        int cooldown;
    } steps[] = {
        {0, true, 1, 60},   // a video buys one
        {0, false, 1, 60},  // the next waits for the cooldown
        {59, false, 1, 1},
        {1, true, 2, 60},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.advanceSeconds);
        ASSERT_TRUE(Client().AdvanceClock(step.advanceSeconds));
        const json add = Rob(me, "rob/add");
        // An add during the cooldown is still answered with an object, whose `result` is false; it
        // is not a 400.
        ASSERT_TRUE(add.is_object());
        EXPECT_EQ(add["result"], step.accepted);
        EXPECT_EQ(add["surplusRobNum"], step.attemptsLeft);
        EXPECT_EQ(add["robAddADTime"], step.cooldown);
    }
    EXPECT_EQ(Rob(me, "rob")["robAddADTime"], 60);

    const json before = Rob(me, "rob");
    ASSERT_TRUE(Client().AdvanceClock(24 * 3600));
    const json nextDay = Rob(me, "rob");
    // Back to 3 and not 5: the 2 attempts left over from the day before are not carried along.
    EXPECT_EQ(nextDay["surplusRobNum"], 3);
    EXPECT_EQ(nextDay["todaySuccessNum"], 0);
    EXPECT_EQ(nextDay["totalSuccessNum"], before["totalSuccessNum"]);
    EXPECT_EQ(nextDay["robAddADTime"], 0);
}

TEST_P(RobServer, ASuccessTakesTheMoneyFromARealTargetAndBothKeepARecord)
{
    const Player target = NewPlayer("target");
    GivePacket(target);
    const int64_t targetFen = Fen(Client().Login(target.udid)["sumCash"]);
    // The lists show names and not player ids, so the target is recognised by the name the store
    // derives from its id.
    const std::string targetName = mahjong::server::RobStore::UserName(target.id);
    const Player me = NewPlayer("robber");

    json won;
    // Both the drawn list and the outcome vary, so the robber keeps trying until one attempt on
    // this target succeeds; 200 rounds bound the search.
    for (int round = 0; round < 200 && won.is_null(); ++round) {
        json list = Rob(me, "rob/change")["robList"];
        const auto row =
            std::find_if(list.begin(), list.end(), [&](const json& t) { return t["username"] == targetName; });
        if (row == list.end()) continue;
        // Out of attempts, the robber moves on a day to get 3 new ones and draws a new list in the
        // next round. Otherwise the row found above stays valid, because asking for the status
        // keeps the list.
        if (Rob(me, "rob")["surplusRobNum"] == 0) {
            ASSERT_TRUE(Client().AdvanceClock(24 * 3600));
            continue;
        }
        ASSERT_TRUE(Rob(me, "rob/result").is_object());
        const json trigger = Rob(me, "rob/trigger", {{"robID", (*row)["robID"]}});
        ASSERT_TRUE(trigger.is_object());
        if (trigger["robResult"] == true) won = trigger;
    }
    ASSERT_FALSE(won.is_null()) << "never drew and robbed the real target";
    const int64_t taken = Fen(won["redMoney"]);
    EXPECT_GT(taken, 0);
    // Nothing else touches the target's balance in between, so it must fall by exactly what the
    // robber was paid.
    EXPECT_EQ(Fen(Client().Login(target.udid)["sumCash"]), targetFen - taken);

    const json suffered = Client().Rob("rob/record", target.udid, target.id, {{"type", 2}});
    ASSERT_TRUE(suffered.is_object());
    // Failed attempts on the target may have come first, so the single row also shows that type 2
    // lists only robs that took money.
    ASSERT_EQ(suffered["record"].size(), 1u);
    EXPECT_EQ(suffered["record"][0]["userName"], mahjong::server::RobStore::UserName(me.id));
    EXPECT_EQ(suffered["record"][0]["userID"], me.id);
    EXPECT_EQ(Fen(suffered["record"][0]["param"]), taken);
}

// Many players at once: packets, withdrawals and robs on each other. Afterwards every fen that moved
// has its ledger rows on both sides and the balances are what the house paid out less the withdrawals
// (checked after each test by the fixture, and here in detail).
TEST_P(RobServer, TheMoneyAddsUpAfterConcurrentPacketsWithdrawalsAndRobs)
{
    // 32 players with 30 rounds each, so at most 960 robs.
    constexpr int kThreads = 8, kPlayersPerThread = 4, kRounds = 30;
    std::atomic<int> failures{0}, robs{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Each thread talks through a client of its own; only the atomic counters are shared.
            RedClient client(server_->Port());
            std::vector<std::pair<std::string, int64_t>> players;
            for (int p = 0; p < kPlayersPerThread; ++p) {
                const std::string udid = Udid("load-" + std::to_string(t) + "-" + std::to_string(p));
                const json login = client.Login(udid);
                if (!login.is_object()) {
                    ++failures;
                    return;
                }
                players.emplace_back(udid, login["id"].get<int64_t>());
            }
            for (int round = 0; round < kRounds; ++round) {
                for (const auto& [udid, id] : players) {
                    // Counts a reply that is no object and passes it on, so a call can be checked
                    // and read in one expression. A refusal by status would count as a failure, so
                    // the steps below send only what the server should answer.
                    const auto ok = [&](const json& reply) {
                        if (!reply.is_object()) ++failures;
                        return reply;
                    };
                    if (ok(client.Ask(udid))["hasRedPacket"] == true) ok(client.Open(udid));
                    // Rounds 3, 10, 17 and 24: four withdrawals for each player, spread between
                    // the packets and robs.
                    if (round % 7 == 3) ok(client.Withdraw(udid, 0.5));
                    const json status = ok(client.Rob("rob", udid, id));
                    if (!status.is_object()) continue;
                    if (status["surplusRobNum"] == 0) {
                        ok(client.Rob("rob/add", udid, id));
                        continue;
                    }
                    if (round % 5 == 4) ok(client.Rob("rob/change", udid, id));
                    // The list is read again because a change just above may have replaced the one
                    // in `status`, and its robIDs with it.
                    const json listed = ok(client.Rob("rob", udid, id));
                    for (const auto& target : listed.value("robList", json::array())) {
                        if (target["state"] != 3) continue;
                        ok(client.Rob("rob/result", udid, id));
                        ok(client.Rob("rob/trigger", udid, id, {{"robID", target["robID"]}}));
                        // Counts triggers sent, won or lost; the break keeps it to one per player
                        // and round.
                        ++robs;
                        break;
                    }
                }
            }
        });
    }
    // The clock runs on meanwhile, so packet intervals, cooldowns and days pass.
    std::atomic<bool> done{false};
    // Each turn adds 10 minutes, so 144 turns pass a day and bring new attempts while requests are
    // under way.
    std::thread clock([&] {
        RedClient client(server_->Port());
        while (!done) {
            client.AdvanceClock(600);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    // The workers are joined first so the clock runs as long as they do. The flag must be set
    // before joining the clock thread, whose loop ends on nothing else, and the audit below then
    // sees no request in flight.
    for (auto& thread : threads) thread.join();
    done = true;
    clock.join();

    EXPECT_EQ(failures.load(), 0);
    const RedAudit audit = Audit();
    // More than one rob per player on average, and some money taken, or the sums below would hold
    // without having tested much.
    EXPECT_GT(robs.load(), kThreads * kPlayersPerThread);
    EXPECT_EQ(audit.robAttempts >= robs.load(), true);
    EXPECT_GT(audit.robbedFen, 0);
    EXPECT_EQ(audit.robsOffLedger, 0);
    EXPECT_EQ(audit.grantsOffLedger, 0);
    EXPECT_EQ(audit.negativeBalances, 0);
    // Robbed money has no term here: when one player takes 30 fen from another, one balance rises
    // by what the other loses and the total stays.
    EXPECT_EQ(audit.balanceFen, audit.paidFen + audit.grantedFen - audit.withdrawnFen);
    EXPECT_TRUE(audit.AddsUp());
}

// TEST_P bodies run only once their suite is instantiated with parameters, so this line has to
// stay for the tests above to run.
MAHJONG_FOR_EACH_STORE(RobServer);

}  // namespace
