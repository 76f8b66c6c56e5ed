// The red-packet server's own decisions over real HTTP, on a clock the tests move: when a packet is
// offered, what it holds, when a withdrawal is taken, and that concurrent requests never pay twice.
#include <httplib.h>

#include <atomic>
#include <fstream>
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
    while (balance < kThresholdFen && packets < 1000) {
        // Half an hour between packets keeps the count per day under the cap.
        ASSERT_TRUE(Client().AdvanceClock(1800));
        const json opened = AskAndOpen(Client(), udid);
        ASSERT_TRUE(opened.is_object());
        ++packets;
        const int64_t missing = kThresholdFen - balance;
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
        ASSERT_LE(balance, kThresholdFen);
    }
    EXPECT_EQ(balance, kThresholdFen);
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

TEST_P(RedRules, AWithdrawalBelowTheThresholdIsRefusedWhateverTheBalance)
{
    // A brand-new device opens its first packet (a quarter of the threshold or more) and asks for all of it.
    const std::string udid = Udid("a");
    const json opened = AskAndOpen(Client(), udid);
    ASSERT_TRUE(opened.is_object());
    const int64_t balance = Fen(opened["sumCash"]);
    const RedAudit before = Audit();
    const json refused = Client().Withdraw(udid, static_cast<double>(balance) / 100.0);
    EXPECT_EQ(refused,
              (json{{"isCash", false}, {"surplusCash", opened["sumCash"]}, {"uuid", ""}, {"TIP", "满30元可以提现"}}));
    EXPECT_EQ(Audit(), before);
}

TEST_P(RedRules, AWithdrawalIsTakenOnlyWhenTheBalanceCoversIt)
{
    const std::string udid = Udid("a");
    const int64_t balance = FillToThreshold(udid);
    ASSERT_GE(balance, kThresholdFen);
    const double yuan = static_cast<double>(balance) / 100.0;

    // One fen above the balance: refused with a tip the game shows, nothing taken or recorded.
    const RedAudit before = Audit();
    const json refused = Client().Withdraw(udid, yuan + 0.01);
    EXPECT_EQ(refused["isCash"], false);
    EXPECT_EQ(Fen(refused["surplusCash"]), balance);
    EXPECT_EQ(refused["uuid"], "");
    EXPECT_EQ(refused["TIP"], "余额不足，暂不能提现");
    EXPECT_EQ(Audit(), before);
    EXPECT_EQ(Client().Record(udid), (json{{"uuid", ""}, {"cashNum", 0}, {"createTime", ""}}));

    // The threshold, as the game asks: taken, recorded with a fresh uuid at the server's time.
    const json taken = Client().Withdraw(udid, kThresholdFen / 100.0);
    EXPECT_EQ(taken["isCash"], true);
    EXPECT_EQ(Fen(taken["surplusCash"]), balance - kThresholdFen);
    const std::string uuid = taken["uuid"];
    EXPECT_TRUE(
        std::regex_match(uuid, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << uuid;
    const RedAudit after = Audit();
    EXPECT_EQ(after.withdrawals, before.withdrawals + 1);
    EXPECT_EQ(after.withdrawnFen - before.withdrawnFen, kThresholdFen);
    EXPECT_EQ(after.ledgerFen - before.ledgerFen, -kThresholdFen);
    EXPECT_EQ(
        Client().Record(udid),
        (json{{"uuid", uuid}, {"cashNum", kThresholdFen / 100}, {"createTime", std::to_string(Client().ClockMs())}}));

    // The balance is gone: the next withdrawal, with other details, is refused and leaves the record.
    const json again = Client().Withdraw(udid, kThresholdFen / 100.0, "王五", "wangwu@example.com");
    EXPECT_EQ(again["isCash"], false);
    EXPECT_EQ(Client().Record(udid)["uuid"], uuid);
}

TEST_P(RedRules, AWithdrawalSentTwiceOrRacingAnotherIsTakenOnce)
{
    const double yuan = kThresholdFen / 100.0;
    const std::string udid = Udid("a");
    const int64_t balance = FillToThreshold(udid);
    ASSERT_GE(balance, kThresholdFen);
    const int64_t withdrawalsBefore = Audit().withdrawals;

    // A double tap: the same request many times at once, then again after a lost reply. One is taken.
    std::vector<json> tapped(16);
    std::vector<std::thread> threads;
    for (auto& reply : tapped) threads.emplace_back([&] { reply = RedClient(server_->Port()).Withdraw(udid, yuan); });
    for (auto& thread : threads) thread.join();
    threads.clear();
    for (const json& reply : tapped) EXPECT_EQ(reply, tapped[0]);
    EXPECT_EQ(tapped[0]["isCash"], true);
    EXPECT_EQ(Client().Withdraw(udid, yuan), tapped[0]);
    EXPECT_EQ(Fen(Client().Login(udid)["sumCash"]), balance - kThresholdFen);

    // After the repeat window the same request is a new one, and there is nothing left for it.
    ASSERT_TRUE(Client().AdvanceClock(RedPolicy::kRepeatWithdrawalMs / 1000 + 1));
    EXPECT_EQ(Client().Withdraw(udid, yuan)["isCash"], false);

    // Different withdrawals of another player racing for a balance that covers only one: one is taken.
    const std::string other = Udid("b");
    ASSERT_GE(FillToThreshold(other), kThresholdFen);
    std::vector<json> replies(12);
    for (size_t i = 0; i < replies.size(); ++i)
        threads.emplace_back([&, i] {
            replies[i] = RedClient(server_->Port()).Withdraw(other, yuan, "name" + std::to_string(i), "b@example.com");
        });
    for (auto& thread : threads) thread.join();
    int accepted = 0;
    for (const json& reply : replies) accepted += reply["isCash"].get<bool>() ? 1 : 0;
    EXPECT_EQ(accepted, 1);
    EXPECT_LT(Fen(Client().Login(other)["sumCash"]), kThresholdFen);
    EXPECT_EQ(Audit().withdrawals, withdrawalsBefore + 2);
}

TEST_P(RedRules, APaymentAccountBelongsToTheFirstDeviceThatWithdrawsToIt)
{
    const double yuan = kThresholdFen / 100.0;
    const std::string first = Udid("a"), second = Udid("b");
    ASSERT_GE(FillToThreshold(first), kThresholdFen);
    ASSERT_GE(FillToThreshold(second), kThresholdFen);
    ASSERT_EQ(Client().Withdraw(first, yuan, "李雷", "shared@example.com")["isCash"], true);
    const RedAudit before = Audit();
    const json refused = Client().Withdraw(second, yuan, "韩梅梅", "shared@example.com");
    EXPECT_EQ(refused["isCash"], false);
    EXPECT_EQ(refused["TIP"], "该提现账号已绑定其他设备");
    EXPECT_EQ(Audit(), before);
    EXPECT_EQ(Client().Withdraw(second, yuan, "韩梅梅", "own@example.com")["isCash"], true);
}

TEST_P(RedRules, PersonalDetailsOfAWithdrawalAreStoredButNeverLoggedOrSentBack)
{
    const std::string udid = Udid("a");
    ASSERT_TRUE(AskAndOpen(Client(), udid).is_object());
    const std::string name = "欧阳marker-name", account = "marker-account@example.com", phone = "13912345678";
    ASSERT_GE(FillToThreshold(udid), kThresholdFen);
    const json taken = Client().Withdraw(udid, kThresholdFen / 100.0, name, account, phone);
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

// The threshold is the served document's: raising MaxCashLimit there moves the server's packets and
// withdrawals with the game's, and a document with two labels holds the lower one.
TEST(RedThreshold, FollowsTheServedTemplate)
{
    auto doc = json::parse(std::ifstream(std::string(MAHJONG_SOURCE_DIR) + "/server/data/game_config.json"));
    doc["configs"][0]["MaxCashLimit"] = 60;
    doc["configs"][1]["MaxCashLimit"] = 50;
    ServerProcess server;
    ASSERT_TRUE(server.StartFresh({"--clock", "2026-12-23T02:00:00"})) << server.Error();
    server.Stop();
    const std::string templatePath = server.DbPath() + ".config.json";
    std::ofstream(templatePath) << doc.dump();
    ASSERT_TRUE(server.StartFresh({"--clock", "2026-12-23T02:00:00", "--config", templatePath})) << server.Error();
    RedClient client(server.Port());
    const std::string udid = "3f1c2b7a-0d4e-4b8a-9c61-threshold-1766000000000";
    ASSERT_EQ(client.Ask(udid)["hasRedPacket"], true);
    const int64_t first = Fen(client.Open(udid)["redMoney"]);
    EXPECT_GE(first, 5000 * RedPolicy::kFirstShareMin / 1000);
    EXPECT_LE(first, 5000 * RedPolicy::kFirstShareMax / 1000);
    const json refused = client.Withdraw(udid, 30);
    EXPECT_EQ(refused["isCash"], false);
    EXPECT_EQ(refused["TIP"], "满50元可以提现");
}

MAHJONG_FOR_EACH_STORE(RedRules);

}  // namespace
