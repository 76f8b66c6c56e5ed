#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ads/AdManager.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/Text.h"
#include "rewards/ClientFixture.h"
#include "rewards/net/MessageBuffer.h"
#include "rewards/rob/RobManager.h"
#include "rewards/rob/RobScreens.h"
#include "scene/RobBuilder.h"

// The rob layer as the game builds it over the red-packet layer, started against the fake server
// for player 7 (stored from an earlier run), with the first status reply taken in.
class RobTest : public ClientTest {
protected:
    static inline const std::string kStatus =
        R"({"result":true,"robAddADTime":0,"sumCash":5.5,"userID":7,"surplusRobNum":3,"todaySuccessNum":0,)"
        R"("totalSuccessNum":4,"robList":[{"money":1.5,"robID":11,"state":3,"username":"阿明"},)"
        R"({"money":0.8,"robID":12,"state":3,"username":"小红"}]})";

    void SetUp() override
    {
        ClientTest::SetUp();
        engine::Preferences::SetString("PlayerId", "7");
        scene::BuildRobLayer();
        scene::WireRob(nullptr);
        server_->Default("rob", kStatus);
    }
    TR::Rob::RobManager& Rob() { return *TR::Rob::RobManager::Instance(); }
    TR::Rob::RobPopup& Popup() { return *Rob().robPopup; }
    RobWindow& Window() { return *Popup().RobWindo; }
    // Init and SetUrl as the red-packet layer does, then the first status request and its reply.
    void StartRob()
    {
        Rob().Init();
        Rob().SetUrl({server_->BaseUrl()});
        Drain();
    }
    // Opens the popup and lets the status reply fill it.
    void OpenPopup()
    {
        Rob().OpenRobPopup();
        Drain();
    }
    // Queues `body` as the rob reply `type`, as the transport would, and lets it be taken in.
    void RobReply(const std::string& type, const std::string& body)
    {
        Rob()._messageBuffer->DecodeMsg({body.begin(), body.end()}, type);
        StepFrames(3);
    }
    // The request bodies sent to `route`, without the four closing zero bytes.
    std::vector<std::string> Bodies(const std::string& route) const
    {
        std::vector<std::string> out;
        for (const auto& r : server_->To(route)) out.push_back(r.body.substr(0, r.body.size() - 4));
        return out;
    }
    static bool Shown(engine::GameObject* o) { return o && o->activeInHierarchy(); }
    static std::string TextOf(engine::Text* t) { return t ? t->text : std::string(); }
};
