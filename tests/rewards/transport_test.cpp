/*
 * Sends payloads through NetworkManager to the fixture's fake server and checks what went over the
 * wire and what came back. A reply lands in the shared message buffer under the type tag given at
 * sending, so a typical test calls Send, then Drain, then compares. The error action registered in
 * SetUp counts into errors_, which separates a failure that is reported from one that just leaves
 * the buffer empty. The byte buffer and the message decoder are also tested alone, without a
 * server.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/GameUtils.h"
#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "rewards/RewardsFixture.h"
#include "rewards/net/ByteBuffer.h"
#include "rewards/net/MessageBuffer.h"
#include "rewards/net/NetworkManager.h"

using tovrel::NetworkManager;

namespace {

std::vector<uint8_t> Bytes(const std::string& s)
{
    return {s.begin(), s.end()};
}

class Transport : public RewardsTest {
protected:
    void SetUp() override
    {
        RewardsTest::SetUp();
        NetworkManager::Init();
        // The action captures this fixture and sits in a static list, so it is valid only while
        // the test object lives.
        NetworkManager::errorHandlerAction.push_back([this] { ++errors_; });
    }
    // Sends `payload` to `route` of the fake and waits until it answered and the frame took it in.
    void Send(const std::string& route, const std::string& payload, const std::string& type)
    {
        // Tests send to the same route repeatedly, so the wait compares with the count before this
        // send; waiting for a count of one would pass at once on the second call.
        const int before = server_->Count(route);
        NetworkManager::SendMessage(server_->BaseUrl() + "/" + route, type, Bytes(payload), 5000);
        // A failed ASSERT returns from Send alone, skipping Settle; the calling test carries on.
        ASSERT_TRUE(StepUntil([&] { return server_->Count(route) > before; }));
        Settle();
    }
    std::vector<tovrel::Message> Drain()
    {
        // Taking messages out also empties the shared buffer, so the next case in a loop starts
        // from nothing.
        std::vector<tovrel::Message> out;
        while (NetworkManager::HasBufferedMessage()) out.push_back(NetworkManager::GetBufferedMessage());
        return out;
    }
    int errors_ = 0;
};

TEST(ByteBuffer, PutShortIsHighByteFirstAndGetStopsAtTheWrittenEnd)
{
    tovrel::ByteBuffer b(4);
    // 258 is 0x0102, so high byte first gives 1 and 2. Flip limits reading to those two bytes, and
    // the prefilled 9s show that Get leaves the rest of the output alone.
    b.PutShort(258);
    b.Flip();
    std::vector<uint8_t> out(4, 9);
    b.Get(out);
    EXPECT_EQ(out, (std::vector<uint8_t>{1, 2, 9, 9}));
}

// The body on the wire is the payload followed by four zero bytes, whatever the payload holds.
TEST_F(Transport, BodyIsThePayloadFollowedByFourZeroBytes)
{
    struct Case {
        std::string payload;
    };
    // Sizes are in bytes, so the Chinese name counts its UTF-8 length. The last case needs the
    // explicit length 3, since a plain literal would end at its zero byte; its body is 7 bytes
    // long.
    const Case cases[] = {{"{\"a\":12345}"}, {""}, {"{\"realName\":\"张三\"}"}, {std::string("a\0b", 3)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payload);
        EXPECT_EQ(NetworkManager::Frame(Bytes(c.payload)).size(), c.payload.size() + 4);
        server_->Default("frame", "{}");
        Send("frame", c.payload, "frame");
        auto sent = server_->To("frame").back().body;
        ASSERT_EQ(sent.size(), c.payload.size() + 4);
        EXPECT_EQ(sent.substr(0, c.payload.size()), c.payload);
        EXPECT_EQ(sent.substr(c.payload.size()), std::string(4, '\0'));
    }
}

TEST_F(Transport, EveryRequestCarriesExactlyTheTwoTransportHeaders)
{
    server_->Default("login", "{}");
    NetworkManager::packageName = [] { return std::string("com.example.faker"); };
    Send("login", "{}", "login");
    const auto headers = server_->To("login").back().headers;
    std::vector<std::string> names;
    // These names come from the HTTP layer or describe the connection. Whatever remains must be
    // the transport's own two headers.
    for (const auto& [name, value] : headers)
        if (name != "Host" && name != "Content-Length" && name != "REMOTE_ADDR" && name != "REMOTE_PORT" &&
            name != "LOCAL_ADDR" && name != "LOCAL_PORT")
            names.push_back(name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"deviceudid", "gamePackage"}));
    EXPECT_EQ(headers.find("gamePackage")->second, "com.example.faker");
    EXPECT_EQ(headers.find("deviceudid")->second, NetworkManager::GetUDID());

    // Without a faker name the application's own identifier goes out.
    NetworkManager::packageName = nullptr;
    Send("login", "{}", "login");
    EXPECT_EQ(server_->To("login").back().headers.find("gamePackage")->second, engine::Application::identifier);
}

TEST_F(Transport, AReplyIsQueuedWholeUnderItsTypeTag)
{
    // Far more than one read chunk, with a zero byte inside: it must arrive as one message, byte for byte.
    std::string big = "{\"pad\":\"" + std::string(10000, 'x') + "\"}";
    // The opening {"pad":" takes 8 bytes, so index 50 falls inside the padding and the size stays
    // at 10010 bytes.
    big[50] = '\0';
    server_->Default("cash/v2", big);
    Send("cash/v2", "{}", "cash/v2");
    auto messages = Drain();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Type(), "cash/v2");
    EXPECT_EQ(messages[0].Text(), big);
    EXPECT_EQ(errors_, 0);
}

// What each kind of failed exchange leaves behind: a queued message and runs of the error action.
TEST_F(Transport, FailuresQueueNothingAndOnlyLostRepliesRunTheErrorAction)
{
    struct Case {
        const char* name;
        int status;
        std::string body;
        int errors;
    };
    const Case cases[] = {
        {"server error", 500, "{\"oops\":1}", 0},
        {"not found", 404, "", 0},
        {"empty 200", 200, "", 0},
        // Far more than any reply of ours: dropped unread, as a lost reply.
        {"past 1 MiB", 200, std::string((1u << 20) + 1, ' '), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case expects its own number of runs, so the counter starts again from zero.
        errors_ = 0;
        server_->Script("route", {c.status, c.body});
        Send("route", "{}", "route");
        StepFrames(2);
        EXPECT_TRUE(Drain().empty());
        EXPECT_EQ(errors_, c.errors);
    }
    server_->Script("route", {200, std::string(1u << 20, ' ')});
    Send("route", "{}", "route");
    EXPECT_EQ(Drain().size(), 1u) << "a reply of exactly 1 MiB is still taken";
    // Nobody listening: one failure, one run of the error action, on the main thread.
    server_->Stop();
    errors_ = 0;
    const int logged = LogCount("Handle Http Callback, code:-1");
    // Send cannot be used here: with the server stopped its route count would never rise and the
    // wait would fail.
    NetworkManager::SendMessage(server_->BaseUrl() + "/login", "login", Bytes("{}"), 5000);
    // This waits for the worker without stepping a frame, so the request has already failed while
    // the error action is still pending. The frames stepped below let it run.
    engine::ThreadPool::WaitIdle();
    EXPECT_EQ(errors_, 0) << "the error action waits for the main thread";
    StepFrames(2);
    EXPECT_EQ(errors_, 1);
    EXPECT_TRUE(Drain().empty());
    EXPECT_EQ(LogCount("Handle Http Callback, code:-1"), logged + 1);
}

TEST_F(Transport, RepliesAreQueuedInTheOrderTheyArrive)
{
    server_->Default("slow", "{\"n\":1}");
    server_->Default("fast", "{\"n\":2}");
    // Holding the first request forces the replies to arrive in the opposite order to the sends,
    // instead of leaving it to timing.
    server_->Hold("slow");
    NetworkManager::SendMessage(server_->BaseUrl() + "/slow", "slow", Bytes("{}"), 5000);
    NetworkManager::SendMessage(server_->BaseUrl() + "/fast", "fast", Bytes("{}"), 5000);
    ASSERT_TRUE(StepUntil([] { return NetworkManager::HasBufferedMessage(); }));
    server_->Release("slow");
    // Count looks at the buffer without taking anything out, so Drain still gets both messages in
    // order.
    ASSERT_TRUE(StepUntil([&] { return NetworkManager::messsageBuffer->Count() == 2; }));
    auto messages = Drain();
    EXPECT_EQ(messages[0].Type(), "fast");
    EXPECT_EQ(messages[1].Type(), "slow");
    EXPECT_EQ(messages[1].Text(), "{\"n\":1}");
}

TEST_F(Transport, DeviceIdIsStableAndANewOneIsMadeOnceTheStoredOneIsGone)
{
    const std::string first = NetworkManager::GetUDID();
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(NetworkManager::GetUDID(), first);
    EXPECT_EQ(TovrelGames::Utils::GameUtils::GetUDID(), first);
    // Removing the key within one run shows that the id follows the stored value and not a copy
    // kept in memory.
    engine::Preferences::DeleteKey("__CommonUtils_UDID___");
    const std::string second = NetworkManager::GetUDID();
    EXPECT_NE(second, first);
    EXPECT_EQ(engine::Preferences::GetString("__CommonUtils_UDID___"), second);
}

TEST(MessageBufferTest, DecodeIgnoresAnEmptyReplyAndTakesTheGivenSize)
{
    tovrel::MessageBuffer buffer;
    buffer.DecodeMsg({}, "login");
    // The bytes are there but the given size is 0, so nothing is queued. Below, size 3 cuts six
    // bytes down to "abc".
    tovrel::MessageBuffer::DecodeMsg(Bytes("abc"), "x", 0, buffer);
    EXPECT_FALSE(buffer.HasBufferedMessage());
    tovrel::MessageBuffer::DecodeMsg(Bytes("abcdef"), "x", 3, buffer);
    EXPECT_EQ(buffer.GetBufferedMessage().Text(), "abc");
}

}  // namespace
