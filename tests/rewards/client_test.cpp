/*
 * Runs the red-packet client against the fake server and checks its fields, panels, stored
 * preferences and the requests the server received. Start() logs in as player 42; after that a
 * test either lets real requests travel, with Drain() waiting for their replies, or uses Reply()
 * to put a message straight into the client's buffer. Two clocks matter: Advance() moves the wall
 * clock that the intervals are measured against, while StepFrames() runs the frames that take in
 * messages and play the panel animations. Server replies have to be set before the request that
 * needs them goes out, or held back with Hold() until Release().
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Log.h"
#include "rewards/ClientFixture.h"

namespace {

using tovrel::RedPacketManager;

TEST_F(ClientTest, LoginStoresThePlayerShowsTheBalanceAndAsksForTheRecord)
{
    // Replaces the fixture's login reply, and has to come before Start(), which sends the login.
    server_->Default("login", R"({"id":42,"hasRedPacket":true,"sumCash":12.5})");
    Start();
    EXPECT_EQ(Client().playerId, 42);
    EXPECT_EQ(engine::Preferences::GetString("PlayerId"), "42");
    EXPECT_EQ(listener_.inits, 1);
    // Nothing here asks for the record: the request follows from the login reply, and the Drain()
    // in Start() leaves it time to arrive.
    EXPECT_EQ(server_->Count("cash/record/v2"), 1);
    EXPECT_TRUE(Active(Client().getAD)) << "a packet waits: the shaking icon";
    EXPECT_FALSE(Active(Client().getCash));
    // The balance goes under the player's own key, even at the very first login.
    StepFrames(1);
    // The key is the player id followed by "PlayerMoney". The bare key checked next is what a
    // write made before the id is known would leave behind.
    EXPECT_FLOAT_EQ(engine::Preferences::GetFloat("42PlayerMoney"), 12.5f);
    EXPECT_FALSE(engine::Preferences::HasKey("PlayerMoney"));
    EXPECT_EQ(Balance(), "12.5元");

    // The body ends in four zero bytes, which are cut off before comparing. The comparison is on
    // the exact text, so the order of the fields counts as well.
    const auto body = server_->To("login").front().body;
    EXPECT_EQ(body.substr(0, body.size() - 4), R"({"device":"android","deviceidfa":"","appversion":")" +
                                                   engine::Application::version + R"(","deviceudid":")" +
                                                   tovrel::NetworkManager::GetUDID() + R"(","gamePackage":")" +
                                                   engine::Application::identifier + R"(","realGamePackage":")" +
                                                   engine::Application::identifier + R"("})");
}

TEST_F(ClientTest, ARequestBeforeAnyLoginReplyIsPrecededByALogin)
{
    server_->Default("login", "{}", 503);  // no player id comes back
    // Init is called directly because Start() asserts a successful login, which the 503 rules out.
    Client().Init(std::vector<std::string>{server_->BaseUrl()}, &listener_, 50, 30);
    Drain();
    ASSERT_FALSE(Client().isConnectServer());
    // The first login has already failed by now, so this request has to bring a second one with
    // it; that makes the two logins counted below.
    Client().RequestAD();
    Drain();
    // The login goes out first; the two may reach the server in either order.
    EXPECT_EQ(server_->Count("login"), 2);
    ASSERT_EQ(server_->Count("look/ad/v2"), 1);
    EXPECT_EQ(server_->To("look/ad/v2").front().body, std::string("{\"currentPassedID\":-1}") + std::string(4, '\0'));
}

TEST_F(ClientTest, TheRemoteConfigurationIsFetchedUntilItArrivesWithTheLocalOneMeanwhile)
{
    RedPacketManager& client = Client();
    // One fake server plays both parts. The "/local" prefix tells them apart: "local/login" counts
    // logins at the local address, "login" those at the remote one.
    client.SetLocalRedPacketConfig({{server_->BaseUrl() + "/local"}, 0});
    // The client fills in {0} itself; here it becomes "test/1.1.0", as the first recorded fetch
    // shows.
    client.SetRemoteDefaultUrl(server_->BaseUrl() + "/tovrel/redpacket/{0}.json");
    client.Init(&listener_, true, 50, 30);
    ASSERT_TRUE(StepUntil([&] { return server_->Count("local/login") == 1; }));
    EXPECT_FALSE(client.configLoaded);
    EXPECT_EQ(server_->Gets().front(), "tovrel/redpacket/test/1.1.0.json");
    // An unreadable document is no configuration; the fetch goes on every 5 s.
    server_->Document("tovrel/redpacket/test/1.1.0.json", R"({"remoteUrl":[]})");
    // 360 frames of 1/60 s make 6 s, longer than the 5 s between fetches, so the document with the
    // empty address list is fetched at least once.
    StepFrames(6 * 60);
    Drain();
    EXPECT_FALSE(client.configLoaded);
    EXPECT_EQ(server_->Count("local/login"), 1) << "the local configuration stands in once";
    server_->Document("tovrel/redpacket/test/1.1.0.json",
                      R"({"remoteUrl":[")" + server_->BaseUrl() + R"("],"getCashLimit":50})");
    // 800 frames are a little over 13 s of game time, enough for two more fetches.
    ASSERT_TRUE(StepUntil([&] { return client.configLoaded; }, 800));
    Drain();
    EXPECT_EQ(client.url, server_->BaseUrl());
    EXPECT_EQ(server_->Count("login"), 1) << "a later success logs in again, at the new server";
    EXPECT_EQ(client.canGetCashLimit, 30) << "the suggested threshold is not applied";
    const size_t fetches = server_->Gets().size();
    StepFrames(6 * 60);
    EXPECT_EQ(server_->Gets().size(), fetches) << "fetching stops once it arrived";
}

TEST_F(ClientTest, AnOversizedRemoteConfigurationCountsAsAFailedFetch)
{
    RedPacketManager& client = Client();
    client.SetLocalRedPacketConfig({{server_->BaseUrl() + "/local"}, 0});
    client.SetRemoteDefaultUrl(server_->BaseUrl() + "/tovrel/redpacket/{0}.json");
    // A readable document, padded far beyond what a configuration holds.
    server_->Document("tovrel/redpacket/test/1.1.0.json", R"({"remoteUrl":[")" + server_->BaseUrl() + R"("],"pad":")" +
                                                              std::string(1 << 20, 'x') + R"("})");
    // Apart from its padding of 1,048,576 characters the document is a good one, so only its size
    // can be the reason for refusing it.
    client.Init(&listener_, true, 50, 30);
    ASSERT_TRUE(StepUntil([&] { return server_->Count("local/login") == 1; }));
    // Another second of frames, so that a late use of the document would still show up in the
    // counts below.
    StepFrames(60);
    Drain();
    EXPECT_FALSE(client.configLoaded);
    EXPECT_EQ(server_->Count("login"), 0) << "the oversized document's address is never used";
}

TEST_F(ClientTest, CheckAsksOncePerIntervalAndAWaitingPacketRepopsAfterItsOwnInterval)
{
    Start();
    Client().SetWaitOpenTriggerInterval(10);
    Client().CheckRedPacket();
    Client().CheckRedPacket();
    Drain();
    EXPECT_EQ(server_->Count("look/ad/v2"), 1) << "the first check asks, the second is inside the interval";
    // Start() passed 50 and 30 to Init: 50 s is the wait after a granted packet, 30 s the wait
    // after a refusal.
    EXPECT_FLOAT_EQ(Client().currRedPacketInterval, 30) << "refused: the failed interval";
    Advance(29);
    Client().CheckRedPacket();
    Drain();
    EXPECT_EQ(server_->Count("look/ad/v2"), 1);
    // 29 s and 1.5 s add up to 30.5 s, just past the refusal interval, so this check may ask
    // again.
    Advance(1.5);
    server_->Script("look/ad/v2", {200, R"({"hasRedPacket":true})"});
    Client().CheckRedPacket();
    Drain();
    ASSERT_EQ(server_->Count("look/ad/v2"), 2);
    EXPECT_TRUE(Client().isHaveRedCash);
    EXPECT_FLOAT_EQ(Client().currRedPacketInterval, 50);
    EXPECT_TRUE(Active(Client().waitOpen)) << "a granted packet pops its panel";

    // Declined, it counts as offered: while it waits nothing is asked, and the panel pops again
    // only after more than the server's 30 s between offers, however short its own interval.
    const engine::DateTime granted = Client().currRedTriggerTimer;
    // The gap separates the time of the grant from that of the decline, so the comparison below
    // can tell which of them starts the wait.
    Advance(5);
    Client().CloseRedEnvelope();
    // Half a second of frames lets the closing animation finish; before that the panel may still
    // be active.
    StepFrames(30);
    ASSERT_FALSE(Active(Client().waitOpen));
    const engine::DateTime declined = Client().currRedTriggerTimer;
    EXPECT_GE(declined.ticks, granted.AddSeconds(5).ticks) << "the wait starts at the decline";
    // 10.1 s is past the panel's own interval of 10 s, and 30.0 s is exactly the server's limit;
    // neither may open it. The clock is set from the decline itself, so the elapsed time does not
    // depend on the steps before.
    for (double seconds : {10.1, 30.0}) {
        engine::WallClock::SetLocal(declined.AddSeconds(seconds));
        Client().CheckRedPacket();
        EXPECT_FALSE(Active(Client().waitOpen)) << seconds;
    }
    engine::WallClock::SetLocal(declined.AddSeconds(30.1));
    Client().CheckRedPacket();
    EXPECT_TRUE(Active(Client().waitOpen));
    Drain();
    EXPECT_EQ(server_->Count("look/ad/v2"), 2);
}

TEST_F(ClientTest, AConfigurationAskingFasterThanTheServerOffersStillAsksAtMostEvery30Seconds)
{
    Start();
    Client().CheckRedPacket();
    Drain();
    ASSERT_EQ(server_->Count("look/ad/v2"), 1);
    // Set directly to 5 s. The check after 6 s is past this interval but still refused by the 30 s
    // floor; the next one, at 30.5 s in all, goes through.
    Client().currRedPacketInterval = 5;
    Advance(6);
    Client().CheckRedPacket();
    Drain();
    EXPECT_EQ(server_->Count("look/ad/v2"), 1);
    Advance(24.5);
    Client().CheckRedPacket();
    Drain();
    EXPECT_EQ(server_->Count("look/ad/v2"), 2);
}

TEST_F(ClientTest, AnUnansweredOpenIsSentAgainWithoutAskingTheListener)
{
    Start();
    Reply("look/ad/v2", R"({"hasRedPacket":true})");
    // Holding the reply keeps the first open unanswered while the second tap comes in.
    server_->Hold("cash/v2");
    // The first tap goes to the listener, whose onOpen() sends the request; the second sends it
    // again by itself. The server therefore sees two requests while the listener was asked once.
    Client().WaitOpenHandler();
    Advance(1);
    Client().WaitOpenHandler();
    ASSERT_TRUE(StepUntil([&] { return server_->Count("cash/v2") == 2; }));
    EXPECT_EQ(listener_.opens, 1);
    // Set while both requests are still held, so that the amounts are in place when Release() lets
    // the answers go.
    server_->Default("cash/v2", R"({"redMoney":0.3,"sumCash":0.3,"hasRedPacket":false})");
    server_->Release("cash/v2");
    Drain();
    EXPECT_TRUE(Active(Client().haveOpen));
    EXPECT_EQ(Client().currRedNum->text, "0.3元");
    EXPECT_EQ(Client().allRedNum->text, "余额：0.3元") << "the opened panel's balance includes the packet";
    // Answered: the next tap is the listener's again.
    Reply("look/ad/v2", R"({"hasRedPacket":true})");
    Advance(1);
    Client().WaitOpenHandler();
    EXPECT_EQ(listener_.opens, 2);
}

// Replies the client cannot read leave the balance, its cache and the packet state as they were.
TEST_F(ClientTest, UnreadableRepliesNeverTouchTheCachedBalance)
{
    Start();
    // Gives the client a known balance of 12.5, so that any change made by a bad reply is visible.
    Reply("cash/v2", R"({"redMoney":1,"sumCash":12.5,"hasRedPacket":true})");
    ASSERT_EQ(Balance(), "12.5元");
    Client().CloseRedEnvelope();
    StepFrames(30);
    struct Case {
        const char* route;
        std::string body;
    };
    // The bodies cover broken JSON, a list instead of an object, wrong types, a negative balance,
    // 1e400, which no double can hold, and player id 0. The length 13 is given explicitly so that
    // the zero byte after the 3 is part of the body. The record rows have a uuid that is too
    // short, or a time that is no number or far out of range.
    const Case cases[] = {
        {"cash/v2", "not json"},
        {"cash/v2", "[1,2,3]"},
        {"cash/v2", R"({"sumCash":"lots","redMoney":"x"})"},
        {"cash/v2", R"({"sumCash":-4,"redMoney":0})"},
        {"cash/v2", R"({"sumCash":1e400})"},
        {"cash/v2", std::string("{\"sumCash\":3\0", 13)},
        {"login", "{\"id\":"},
        {"login", R"({"id":"forty-two","sumCash":null})"},
        {"login", R"({"id":0,"sumCash":3})"},
        {"cash/trigger/v2", "<html>oops</html>"},
        {"cash/trigger/v2", R"({"isCash":"yes","surplusCash":"none"})"},
        {"cash/v2", R"({"redMoney":0.5,"hasRedPacket":false})"},  // no balance in it
        {"cash/record/v2", R"({"uuid":"abc","createTime":"12"})"},
        {"cash/record/v2", R"({"uuid":"abcdefghij","createTime":"soon"})"},
        {"cash/record/v2", R"({"uuid":"abcdefghij","createTime":"179876160028800000"})"},
        {"cash/record/v2", R"({"uuid":"abcdefghij","createTime":"-99999999999999999"})"},
        {"look/ad/v2", "{"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.route) + " " + c.body);
        Reply(c.route, c.body);
        StepFrames(30);
        // The balance is checked in the client's field, in the stored cache and on screen, since a
        // bad reply could spoil one and leave the others right.
        EXPECT_FLOAT_EQ(Client().playerMoney, 12.5f);
        EXPECT_FLOAT_EQ(engine::Preferences::GetFloat("42PlayerMoney"), 12.5f);
        EXPECT_EQ(Balance(), "12.5元");
        EXPECT_FALSE(Client().lastCashRecord.has_value());
        // Keeps a panel opened by one reply from carrying over into the next case.
        Client().CloseRedEnvelope();
        StepFrames(30);
    }
    EXPECT_EQ(Client().playerId, 42) << "an unreadable login keeps the player";
}

// The server's balance replaces the cached one, 0 included: after a withdrawal whose reply was
// lost, and at the next login, the player sees what the server holds.
TEST_F(ClientTest, AZeroBalanceFromTheServerReachesTheCacheAndTheScreen)
{
    Start();
    struct Case {
        const char* route;
        const char* body;
    };
    // The balance arrives as sumCash in the first two replies and as surplusCash in the withdrawal
    // reply, so both fields must accept 0.
    const Case cases[] = {
        {"cash/v2", R"({"redMoney":0.5,"sumCash":0,"hasRedPacket":false})"},
        {"login", R"({"id":42,"hasRedPacket":false,"sumCash":0})"},
        {"cash/trigger/v2", R"({"isCash":false,"surplusCash":0,"TIP":"审核中"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        // Puts the balance back to 30 before each case, so the 0 seen afterwards can only come
        // from that case's reply.
        Reply("cash/v2", R"({"redMoney":0.5,"sumCash":30,"hasRedPacket":false})");
        StepFrames(1);
        ASSERT_EQ(Balance(), "30元");
        Reply(c.route, c.body);
        EXPECT_EQ(Balance(), "0元");
        EXPECT_FLOAT_EQ(Client().GetPlayerMoney(), 0);
        StepFrames(1);
        // The default of -1 tells a stored 0 from a key that was never written.
        EXPECT_FLOAT_EQ(engine::Preferences::GetFloat("42PlayerMoney", -1), 0) << "written through on the next frame";
        Client().CloseRedEnvelope();
        Client().CloseInfo();
        StepFrames(30);
    }
    // Accepted, 30 withdrawn from 30: the accepted panel shows the emptied balance.
    Reply("cash/v2", R"({"redMoney":0.5,"sumCash":30,"hasRedPacket":false})");
    Client().GetCashHandler();
    Reply("cash/trigger/v2", R"({"isCash":true,"surplusCash":0,"uuid":"a1b2c3d4e5f6","TIP":""})");
    EXPECT_EQ(Balance(), "0元");
    EXPECT_EQ(Client().allRedNum->text, "余额：0元");
    EXPECT_TRUE(Active(Client().SubInfo));
    // The order number is the first eight characters of the uuid, a1b2c3d4, followed by the player
    // id 42.
    EXPECT_EQ(Client().idText->text, "a1b2c3d442");
}

TEST_F(ClientTest, RecordDateIsChinaStandardTimeAndTheOrderNumberJoinsUuidAndPlayer)
{
    Start();
    Reply("cash/record/v2", R"({"uuid":"a1b2c3d4e5f6","cashNum":30,"createTime":"0"})");
    ASSERT_TRUE(Client().lastCashRecord.has_value());
    // createTime is sent as text and counted from the Unix epoch, so "0" is midnight UTC, which is
    // 8:00 at UTC+8. Month, day and hour carry no leading zeros.
    EXPECT_EQ(Client().lastCashRecord->cashDate, "1970/1/1 8:00:00");
    EXPECT_EQ(Client().lastCashRecord->cashID, "a1b2c3d442");
    // activeSelf() reads the button's own flag, whether or not the panel around it is showing.
    EXPECT_TRUE(Client().cashRecordBtn->activeSelf());
    Client().GetCashHandler();
    Client().OpenCashRecord();
    EXPECT_EQ(Client().recordID->text, "订单号:a1b2c3d442");
    EXPECT_EQ(Client().recordDate->text, "日期:1970/1/1 8:00:00");
    EXPECT_EQ(Client().recordCashNum->text, "金额:30元");
}

TEST_F(ClientTest, ThresholdTextsAndTheFormOpenAtExactlyTheThreshold)
{
    Start();
    // All three texts take the 30 that Start() set with SetMaxCashLimit; the last one prints it
    // with two decimals.
    EXPECT_EQ(Client().cashMaxNumTexts[0]->text, "满30元可以提现");
    EXPECT_EQ(Client().cashMaxNumTexts[1]->text, "提现金额：30元");
    EXPECT_EQ(Client().cashMaxNumTexts[2]->text, "红包金额达到30.00元方可提现");
    // 29.99 is one cent short, so OpenCashTips() shows the tip; after the next reply, at exactly
    // 30, the same call opens the form.
    Reply("cash/v2", R"({"redMoney":0.5,"sumCash":29.99,"hasRedPacket":false})");
    Client().OpenCashTips();
    EXPECT_TRUE(Active(Client().cashTips));
    EXPECT_FALSE(Active(Client().fillInfo));
    Client().CloseCashTips();
    StepFrames(30);
    EXPECT_FALSE(Active(Client().cashTips));
    Reply("cash/v2", R"({"redMoney":0.01,"sumCash":30,"hasRedPacket":false})");
    Client().OpenCashTips();
    EXPECT_TRUE(Active(Client().fillInfo));
}

// The form's checks run in order; the first failing one shows its tip and nothing is sent.
TEST_F(ClientTest, TheFormRefusesMissingOrMalformedFields)
{
    Start();
    struct Case {
        const char *name, *account, *phone, *tip;
    };
    // Each row fills one field more than the row before, so each tip belongs to the first field
    // still missing. The last two numbers have ten and twelve digits, one either side of the
    // eleven required.
    const Case cases[] = {
        {"", "", "", "请输入姓名"},
        {"张三", "", "", "请输入支付宝账号"},
        {"张三", "a@b.cn", "", "请输入手机号"},
        {"张三", "a@b.cn", "1380013800", "请输入正确的手机号"},
        {"张三", "a@b.cn", "138001380001", "请输入正确的手机号"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tip);
        Fill(c.name, c.account, c.phone);
        Client().OnSubInfoHandle();
        EXPECT_EQ(Toast(), c.tip);
    }
    Drain();
    EXPECT_EQ(server_->Count("cash/trigger/v2"), 0);
    // Any eleven characters pass: only the length is checked.
    Fill("张三", "a@b.cn", "一二三四五六七八九十壹");
    // The length is counted in characters, not bytes: these eleven take 33 bytes in UTF-8.
    Client().OnSubInfoHandle();
    Drain();
    EXPECT_EQ(server_->Count("cash/trigger/v2"), 1);
}

TEST_F(ClientTest, OneWithdrawalAtATimeUntilItsReplyAFailureOrItsTimeIsUp)
{
    Start();
    server_->Default("cash/trigger/v2", R"({"isCash":false,"surplusCash":30,"TIP":"余额不足"})");
    Fill("张三", "zs@example.com", "13800138000");
    // With the reply held back, the second submit is certain to come while the first is still out.
    server_->Hold("cash/trigger/v2");
    Client().OnSubInfoHandle();
    Client().OnSubInfoHandle();
    ASSERT_TRUE(StepUntil([&] { return server_->Count("cash/trigger/v2") == 1; }));
    // A few more frames, so that a wrongly sent second request would have a chance to be counted.
    StepFrames(5);
    EXPECT_EQ(server_->Count("cash/trigger/v2"), 1) << "a second submit while one is out sends nothing";
    const auto body = server_->To("cash/trigger/v2").front().body;
    // The amount is the threshold of 30, not the balance, which is 0 in this test.
    EXPECT_EQ(body.substr(0, body.size() - 4),
              R"({"cashNum":30.0,"aliPayAccount":"zs@example.com","phoneNumber":"13800138000","realName":"张三"})");
    server_->Release("cash/trigger/v2");
    Drain();
    // A refusal also ends the withdrawal: the form is free again, and the server's own TIP becomes
    // the toast.
    EXPECT_FALSE(Client().isHaveSub);
    EXPECT_EQ(Toast(), "余额不足");

    // A failure frees the form at once, with the network tip.
    server_->Stop();
    Client().OnSubInfoHandle();
    Drain();
    EXPECT_FALSE(Client().isHaveSub);
    EXPECT_EQ(Toast(), "网络连接失败!");

    // A reply that never comes (no failure either) holds the form only for a while.
    Client().isHaveSub = true;
    // Sets the submit time to now, so that the wait begins here and the next submit falls inside
    // it.
    Client().subTime = engine::WallClock::Now();
    // The server has been stopped, so it can no longer count requests; the client's own log of
    // what it sends is counted instead.
    const int before = LogCount("向服务器发送");
    Client().IsOpenLog(true);
    Client().OnSubInfoHandle();
    EXPECT_EQ(LogCount("向服务器发送"), before);
    // One second past the limit, after which a submit is let through although no reply or failure
    // ever came.
    Advance(RedPacketManager::kSubmitGiveUpSeconds + 1);
    Client().OnSubInfoHandle();
    EXPECT_EQ(LogCount("向服务器发送cash/trigger/v2"), 1);
    // Lets the failed request finish before the test is torn down.
    Drain();
}

TEST_F(ClientTest, ThePlayersPaymentDetailsAreNeverLogged)
{
    Start();
    // Logging has to be on, otherwise the search below would find nothing for the wrong reason.
    Client().IsOpenLog(true);
    // The reply repeats the details in an extra field, so the test covers what the client logs on
    // receipt as well as on sending.
    server_->Default(
        "cash/trigger/v2",
        R"({"isCash":true,"surplusCash":0,"uuid":"a1b2c3d4e5f6","TIP":"","echo":"zs@example.com 13800138000 张三"})");
    Fill("张三", "zs@example.com", "13800138000");
    Client().OnSubInfoHandle();
    Drain();
    // Proves that the withdrawal really went out and was accepted; without it an empty log would
    // pass.
    ASSERT_TRUE(Active(Client().SubInfo));
    for (const auto& line : engine::Log::Recent(2000)) {
        EXPECT_EQ(line.find("13800138000"), std::string::npos) << line;
        EXPECT_EQ(line.find("zs@example.com"), std::string::npos) << line;
        EXPECT_EQ(line.find("张三"), std::string::npos) << line;
    }
}

TEST_F(ClientTest, ALostServerShowsTheNetworkTipAndEveryPanelStillCloses)
{
    Start();
    Reply("look/ad/v2", R"({"hasRedPacket":true})");
    // Stopped only after the packet is waiting, so the panel is already up when the open request
    // fails.
    server_->Stop();
    Client().WaitOpenHandler();
    Drain();
    EXPECT_EQ(Toast(), "网络连接失败!");
    // A failed open leaves the panel up for another try; closing it stays the player's choice.
    EXPECT_TRUE(Active(Client().waitOpen));
    Client().CloseRedEnvelope();
    StepFrames(30);
    EXPECT_FALSE(Active(Client().waitOpen));
    EXPECT_FALSE(Active(Client().mask)) << "nothing is left blocking the game";
}

TEST_F(ClientTest, PanelsCutShortByARoundsSetUpStillEndClosedOrWhole)
{
    Start();
    Reply("look/ad/v2", R"({"hasRedPacket":true})");
    // Two frames leave the opening animation under way, so KillAll() cuts it off in the middle and
    // the panel must still end at full size.
    StepFrames(2);
    engine::Tweens::KillAll();  // as a new board does
    EXPECT_FLOAT_EQ(Client().waitOpen->localScale().x, 1);
    Client().CloseRedEnvelope();
    // The same cut during closing: the panel and the mask must end inactive, or the mask would go
    // on covering the game.
    StepFrames(2);
    engine::Tweens::KillAll();
    EXPECT_FALSE(Active(Client().waitOpen));
    EXPECT_FALSE(Active(Client().mask));
    // The shake comes back with the next waiting packet.
    Reply("look/ad/v2", R"({"hasRedPacket":true})");
    StepFrames(3);
    // A rotation other than 0 after a few frames shows that the shake was started anew and did not
    // stay dead after KillAll().
    EXPECT_NE(Client().getADIcon->localRotation(), 0);
}

}  // namespace
