// The red-packet server's own decisions over real HTTP, on a clock the tests move: when a packet is
// offered, what it holds, when a withdrawal is taken, and that concurrent requests never pay twice.
#include <httplib.h>

#include <atomic>
#include <regex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "RedPolicy.h"
#include "server/RedServerFixture.h"

namespace {

using namespace mahjong::testing;
using mahjong::server::RedPolicy;
using nlohmann::json;

using RedRules = RedServer;

constexpr double kIntervalSeconds = RedPolicy::kOfferIntervalMs / 1000.0;
const json kOffered = {{"hasRedPacket", true}};
const json kRefused = {{"hasRedPacket", false}};

// Asks, and opens what was offered; the opened reply, or null when nothing was offered.
json AskAndOpen(RedClient& client, const std::string& udid)
{
    if (client.Ask(udid) != kOffered) return nullptr;
    return client.Open(udid);
}

TEST_P(RedRules, AFreshPlayersFirstAskIsOfferedThenOncePerInterval)
{
    const std::string udid = Udid("a");
    ASSERT_EQ(Client().Login(udid)["hasRedPacket"], false);
    EXPECT_EQ(Client().Ask(udid), kOffered);
    // Unopened, it stays offered (asking again makes no second packet), and a login says so too.
    EXPECT_EQ(Client().Ask(udid), kOffered);
    EXPECT_EQ(Client().Login(udid)["hasRedPacket"], true);
    const int64_t packets = Audit().packets;
    ASSERT_TRUE(Client().Open(udid).is_object());
    EXPECT_EQ(Audit().packets, packets);

    const struct {
        double advance;
        json expected;
    } steps[] = {
        {0, kRefused},
        {kIntervalSeconds - 1, kRefused},
        {0.999, kRefused},
        {0.001, kOffered},  // exactly one interval after the offer
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.advance);
        ASSERT_TRUE(Client().AdvanceClock(step.advance));
        EXPECT_EQ(Client().Ask(udid), step.expected);
    }
    // The interval runs from the offer, not from the opening.
    ASSERT_TRUE(Client().AdvanceClock(kIntervalSeconds - 5));
    ASSERT_TRUE(Client().Open(udid).is_object());
    ASSERT_TRUE(Client().AdvanceClock(5));
    EXPECT_EQ(Client().Ask(udid), kOffered);
    // Another player's interval is its own.
    EXPECT_EQ(Client().Ask(Udid("b")), kOffered);
}

TEST_P(RedRules, AtMostTheDailyCapIsOfferedInOneChinaStandardDay)
{
    const std::string udid = Udid("a");
    ASSERT_TRUE(Client().SetClock("2026-12-24T16:00:00"));  // 00:00 on 25 December in China
    for (int64_t i = 0; i < RedPolicy::kDailyOfferCap; ++i) {
        SCOPED_TRACE(i);
        const json opened = AskAndOpen(Client(), udid);
        ASSERT_TRUE(opened.is_object());
        EXPECT_EQ(opened["isIndulge"], i + 1 == RedPolicy::kDailyOfferCap);
        ASSERT_TRUE(Client().AdvanceClock(kIntervalSeconds));
    }
    EXPECT_EQ(Client().Ask(udid), kRefused);
    ASSERT_TRUE(Client().SetClock("2026-12-25T15:59:59"));  // 23:59:59 in China, still the same day
    EXPECT_EQ(Client().Ask(udid), kRefused);
    EXPECT_EQ(Client().Open(udid)["isIndulge"], true);
    ASSERT_TRUE(Client().AdvanceClock(1));
    EXPECT_EQ(Client().Ask(udid), kOffered);
    EXPECT_EQ(Client().Open(udid)["isIndulge"], false);
}

TEST_P(RedRules, AmountsShrinkTowardsTheThresholdAndReachItExactly)
{
    const std::string udid = Udid("a");
    int64_t balance = 0;
    int packets = 0;
    while (balance < RedPolicy::kThresholdFen && packets < 1000) {
        // Half an hour between packets keeps the count per day under the cap.
        ASSERT_TRUE(Client().AdvanceClock(1800));
        const json opened = AskAndOpen(Client(), udid);
        ASSERT_TRUE(opened.is_object());
        ++packets;
        const int64_t missing = RedPolicy::kThresholdFen - balance;
        const bool first = packets == 1;
        const int64_t low =
            std::max<int64_t>(1, missing * (first ? RedPolicy::kFirstShareMin : RedPolicy::kLaterShareMin) / 1000);
        const int64_t high =
            std::max<int64_t>(1, missing * (first ? RedPolicy::kFirstShareMax : RedPolicy::kLaterShareMax) / 1000);
        const int64_t amount = Fen(opened["redMoney"]);
        SCOPED_TRACE("packet " + std::to_string(packets) + " at balance " + std::to_string(balance));
        EXPECT_GE(amount, low);
        EXPECT_LE(amount, high);
        balance += amount;
        EXPECT_EQ(Fen(opened["sumCash"]), balance);
        ASSERT_LE(balance, RedPolicy::kThresholdFen);
    }
    EXPECT_EQ(balance, RedPolicy::kThresholdFen);
    // Real play: well over a hundred packets (two days and more at the daily cap), not a handful.
    EXPECT_GE(packets, 100);
    EXPECT_LE(packets, 250);
    // At the threshold a packet holds the least there is.
    ASSERT_TRUE(Client().AdvanceClock(1800));
    const json after = AskAndOpen(Client(), udid);
    ASSERT_TRUE(after.is_object());
    EXPECT_EQ(Fen(after["redMoney"]), RedPolicy::kMinPacketFen);
}

TEST_P(RedRules, ARepeatedOpenAnswersTheSamePacketAndPaysOnce)
{
    const std::string udid = Udid("a");
    // Opening before anything was ever offered pays nothing.
    EXPECT_EQ(Client().Open(udid),
              (json{{"redMoney", 0.0}, {"sumCash", 0.0}, {"hasRedPacket", false}, {"isIndulge", false}}));
    const RedAudit before = Audit();
    const json first = AskAndOpen(Client(), udid);
    ASSERT_TRUE(first.is_object());
    EXPECT_GT(Fen(first["redMoney"]), 0);
    EXPECT_EQ(first["sumCash"], first["redMoney"]);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Client().Open(udid), first);
    EXPECT_EQ(Fen(Client().Login(udid)["sumCash"]), Fen(first["redMoney"]));
    EXPECT_EQ(Audit().ledgerRows, before.ledgerRows + 1);
}

TEST_P(RedRules, AThousandConcurrentOpensOfOnePacketPayItOnce)
{
    const std::string udid = Udid("a");
    ASSERT_EQ(Client().Ask(udid), kOffered);
    const RedAudit before = Audit();
    constexpr int kThreads = 40, kOpensPerThread = 25;
    std::vector<std::vector<json>> replies(kThreads);
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            RedClient client(server_->Port());
            while (!go) std::this_thread::yield();
            for (int i = 0; i < kOpensPerThread; ++i) replies[t].push_back(client.Open(udid));
        });
    }
    go = true;
    for (auto& thread : threads) thread.join();

    const RedAudit after = Audit();
    EXPECT_EQ(after.openedPackets, before.openedPackets + 1);
    EXPECT_EQ(after.ledgerRows, before.ledgerRows + 1);
    const json first = replies[0][0];
    ASSERT_TRUE(first.is_object());
    for (const auto& perThread : replies)
        for (const json& reply : perThread) EXPECT_EQ(reply, first);
    // What every reply shows is exactly what the ledger paid.
    EXPECT_EQ(after.ledgerFen - before.ledgerFen, Fen(first["redMoney"]));
    EXPECT_EQ(Fen(Client().Login(udid)["sumCash"]), Fen(first["redMoney"]));
}

TEST_P(RedRules, AWithdrawalIsTakenOnlyWhenTheBalanceCoversIt)
{
    const std::string udid = Udid("a");
    const json opened = AskAndOpen(Client(), udid);
    ASSERT_TRUE(opened.is_object());
    const int64_t balance = Fen(opened["sumCash"]);
    const double yuan = static_cast<double>(balance) / 100.0;

    // One fen above the balance: refused with a tip the game shows, nothing taken or recorded.
    const RedAudit before = Audit();
    const json refused = Client().Withdraw(udid, yuan + 0.01);
    EXPECT_EQ(refused["isCash"], false);
    EXPECT_EQ(Fen(refused["surplusCash"]), balance);
    EXPECT_EQ(refused["uuid"], "");
    EXPECT_FALSE(refused["TIP"].get<std::string>().empty());
    EXPECT_EQ(Audit(), before);
    EXPECT_EQ(Client().Record(udid), (json{{"uuid", ""}, {"cashNum", 0}, {"createTime", ""}}));

    // Exactly the balance: taken, recorded with a fresh uuid at the server's time.
    const json taken = Client().Withdraw(udid, yuan);
    EXPECT_EQ(taken["isCash"], true);
    EXPECT_EQ(Fen(taken["surplusCash"]), 0);
    const std::string uuid = taken["uuid"];
    EXPECT_TRUE(
        std::regex_match(uuid, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << uuid;
    const RedAudit after = Audit();
    EXPECT_EQ(after.withdrawals, before.withdrawals + 1);
    EXPECT_EQ(after.withdrawnFen - before.withdrawnFen, balance);
    EXPECT_EQ(after.ledgerFen - before.ledgerFen, -balance);
    EXPECT_EQ(Client().Record(udid),
              (json{{"uuid", uuid}, {"cashNum", balance / 100}, {"createTime", std::to_string(Client().ClockMs())}}));
    EXPECT_EQ(Fen(Client().Login(udid)["sumCash"]), 0);

    // The balance is gone: the next withdrawal, with other details, is refused and leaves the record.
    const json again = Client().Withdraw(udid, 0.01, "王五", "wangwu@example.com");
    EXPECT_EQ(again["isCash"], false);
    EXPECT_EQ(Client().Record(udid)["uuid"], uuid);
}

TEST_P(RedRules, AWithdrawalSentTwiceOrRacingAnotherIsTakenOnce)
{
    const std::string udid = Udid("a");
    // The first packet holds several yuan: room for withdrawals of one fen and a last one of the rest.
    ASSERT_TRUE(AskAndOpen(Client(), udid).is_object());
    const int64_t balance = Fen(Client().Login(udid)["sumCash"]);
    ASSERT_GE(balance, 4);
    const int64_t withdrawalsBefore = Audit().withdrawals;

    // A double tap: the same request twice at once, then again after a lost reply. One is taken.
    const auto race = [&](const std::vector<std::string>& names) {
        std::vector<json> replies(names.size());
        std::vector<std::thread> threads;
        for (size_t i = 0; i < names.size(); ++i)
            threads.emplace_back([&, i] { replies[i] = RedClient(server_->Port()).Withdraw(udid, 0.01, names[i]); });
        for (auto& thread : threads) thread.join();
        return replies;
    };
    const auto tapped = race(std::vector<std::string>(16, "李雷"));
    for (const json& reply : tapped) EXPECT_EQ(reply, tapped[0]);
    EXPECT_EQ(tapped[0]["isCash"], true);
    EXPECT_EQ(Client().Withdraw(udid, 0.01), tapped[0]);
    EXPECT_EQ(Fen(Client().Login(udid)["sumCash"]), balance - 1);

    // After the repeat window the same request is a new withdrawal.
    ASSERT_TRUE(Client().AdvanceClock(RedPolicy::kRepeatWithdrawalMs / 1000 + 1));
    const json later = Client().Withdraw(udid, 0.01);
    EXPECT_EQ(later["isCash"], true);
    EXPECT_NE(later["uuid"], tapped[0]["uuid"]);

    // Different withdrawals racing for a balance that covers only one: exactly one is taken.
    const double rest = static_cast<double>(balance - 2) / 100.0;
    std::vector<json> replies(12);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < replies.size(); ++i)
        threads.emplace_back(
            [&, i] { replies[i] = RedClient(server_->Port()).Withdraw(udid, rest, "name" + std::to_string(i)); });
    for (auto& thread : threads) thread.join();
    int accepted = 0;
    for (const json& reply : replies) accepted += reply["isCash"].get<bool>() ? 1 : 0;
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(Fen(Client().Login(udid)["sumCash"]), 0);
    EXPECT_EQ(Audit().withdrawals, withdrawalsBefore + 3);
}

TEST_P(RedRules, PersonalDetailsOfAWithdrawalAreStoredButNeverLoggedOrSentBack)
{
    const std::string udid = Udid("a");
    ASSERT_TRUE(AskAndOpen(Client(), udid).is_object());
    const std::string name = "欧阳marker-name", account = "marker-account@example.com", phone = "13912345678";
    const json taken = Client().Withdraw(udid, 0.01, name, account, phone);
    ASSERT_EQ(taken["isCash"], true);
    const json refused = Client().Withdraw(udid, 9999, name, account, phone);
    ASSERT_EQ(refused["isCash"], false);
    const auto bad = Client().Raw(
        "cash/trigger/v2",
        RedClient::Frame({{"cashNum", "1"}, {"aliPayAccount", account}, {"phoneNumber", phone}, {"realName", name}}),
        udid.c_str());
    ASSERT_TRUE(bad);
    ASSERT_EQ(bad->status, 400);
    const json record = Client().Record(udid);

    for (const std::string& secret : {name, account, phone, std::string("marker")}) {
        SCOPED_TRACE(secret);
        for (const std::string& text : {taken.dump(), refused.dump(), bad->body, record.dump(), server_->Log()})
            EXPECT_EQ(text.find(secret), std::string::npos) << text;
    }
    // The one place they are kept is the withdrawal record.
    const std::string uuid = taken["uuid"];
    const char* sql = "SELECT real_name, pay_account, phone FROM withdrawals WHERE uuid = ?1";
    EXPECT_EQ(QueryText(sql, uuid, 0), name);
    EXPECT_EQ(QueryText(sql, uuid, 1), account);
    EXPECT_EQ(QueryText(sql, uuid, 2), phone);
}

MAHJONG_FOR_EACH_STORE(RedRules);

}  // namespace
