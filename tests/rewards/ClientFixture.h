#pragma once
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/InputField.h"
#include "engine/Preferences.h"
#include "engine/Text.h"
#include "engine/WallClock.h"
#include "rewards/RedPacketManager.h"
#include "rewards/RewardsFixture.h"
#include "rewards/net/NetworkManager.h"
#include "scene/Builders.h"
#include "scene/RedPacketBuilder.h"
#include "ui/BubbleManager.h"

// A listener that opens at once and counts how often it was asked.
class CountingListener : public tovrel::RedPacketListener {
public:
    int opens = 0;
    int inits = 0;
    void onOpen() override
    {
        ++opens;
        tovrel::RedPacketManager::Instance()->OpenRedPacket();
    }
    void onInitSuccess() override { ++inits; }
};

// The red-packet layer as the game builds it, its client logged in to the fake server as
// player 42 with nothing waiting, and the toast.
class ClientTest : public RewardsTest {
protected:
    void SetUp() override
    {
        RewardsTest::SetUp();
        scene::BuildToastHost();
        scene::BuildRedPacketLayer();
        server_->Default("login", R"({"id":42,"hasRedPacket":false,"sumCash":0})");
        server_->Default("cash/record/v2", "{}");
        server_->Default("look/ad/v2", R"({"hasRedPacket":false})");
    }
    tovrel::RedPacketManager& Client() { return *tovrel::RedPacketManager::Instance(); }
    // Starts the client with the game's intervals and waits for the login to be taken in.
    void Start()
    {
        Client().Show();
        Client().SetMaxCashLimit(30);
        Client().Init(std::vector<std::string>{server_->BaseUrl()}, &listener_, 50, 30);
        ASSERT_TRUE(StepUntil([&] { return Client().isConnectServer(); }));
        Drain();
    }
    // Lets every request sent so far be answered and taken in, including the ones replies send.
    void Drain()
    {
        for (int i = 0; i < 4; ++i) {
            engine::ThreadPool::WaitIdle();
            StepFrames(3);
        }
    }
    // Queues `body` as the reply of `route` (as if the server had sent it) and takes it in.
    void Reply(const std::string& route, const std::string& body)
    {
        tovrel::NetworkManager::messsageBuffer->DecodeMsg({body.begin(), body.end()}, route);
        for (int i = 0; i < 5 && tovrel::NetworkManager::HasBufferedMessage(); ++i) StepFrames(1);
    }
    static void Advance(double seconds) { engine::WallClock::Advance(seconds); }
    std::string Toast() const
    {
        auto* t = tovrel::BubbleManager::Instance();
        return t && t->tipsText ? t->tipsText->text : std::string();
    }
    static std::string Balance() { return tovrel::RedPacketManager::Instance()->cashNum->text; }
    static bool Active(engine::GameObject* o) { return o && o->activeInHierarchy(); }
    void Fill(const std::string& name, const std::string& account, const std::string& phone)
    {
        Client().nameInput->SetText(name);
        Client().acountInput->SetText(account);
        Client().phoneInput->SetText(phone);
    }

    CountingListener listener_;
};
