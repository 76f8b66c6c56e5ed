// What the red-packet client adds to a frame: taking one server reply in (parse, state, panels),
// the frame that writes a changed balance through, and a frame with nothing queued.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Tween.h"
#include "rewards/RedPacketManager.h"
#include "rewards/net/MessageBuffer.h"
#include "rewards/net/NetworkManager.h"
#include "scene/Builders.h"
#include "scene/RedPacketBuilder.h"

namespace {

// The red-packet layer on a fresh engine and preference file, the client logged in as player 42
// (the login taken in from the buffer, no network).
class RedLayer {
public:
    RedLayer()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "red-bench-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
        engine::Log::SetEcho(false);
        engine::Engine::Reset();
        engine::Preferences::Open(dir_ + "/prefs.db");
        scene::BuildToastHost();
        scene::BuildRedPacketLayer();
        client = tovrel::RedPacketManager::Instance();
        client->Show();
        tovrel::NetworkManager::Init();
        client->isInit = true;  // as after Init, without its login going out
        client->url = "http://127.0.0.1:9";
        Take("login", R"({"id":42,"hasRedPacket":false,"sumCash":12.5})");
    }
    ~RedLayer()
    {
        engine::Engine::Reset();
        tovrel::NetworkManager::ResetForTests();
        engine::Preferences::Close();
        std::filesystem::remove_all(dir_);
        engine::Log::SetEcho(true);
    }
    void Take(const std::string& route, const std::string& body)
    {
        tovrel::NetworkManager::messsageBuffer->DecodeMsg({body.begin(), body.end()}, route);
        client->Update();
    }
    tovrel::RedPacketManager* client = nullptr;

private:
    std::string dir_;
};

void BM_RedReplyRefused(benchmark::State& state)
{
    RedLayer layer;
    for (auto _ : state) layer.Take("look/ad/v2", R"({"hasRedPacket":false})");
}
BENCHMARK(BM_RedReplyRefused)->Repetitions(5)->ReportAggregatesOnly(true);

// The heaviest reply: the opened panel and the balance text (its write-through is the next
// frame's, below). The tweens it starts run as the frame would run them.
void BM_RedReplyOpened(benchmark::State& state)
{
    RedLayer layer;
    const std::string body = R"({"redMoney":0.25,"sumCash":13.75,"hasRedPacket":false})";
    const tovrel::Message reply("cash/v2", {body.begin(), body.end()});
    for (auto _ : state) {
        layer.client->HandleMessage(reply);
        engine::Tweens::Update(0.0f, 0.0f);
    }
}
BENCHMARK(BM_RedReplyOpened)->Repetitions(5)->ReportAggregatesOnly(true);

// The frame after it: the new balance written through to the preferences.
void BM_RedBalanceWriteFrame(benchmark::State& state)
{
    RedLayer layer;
    float sum = 12.5f;
    for (auto _ : state) {
        state.PauseTiming();
        sum += 0.25f;
        layer.Take("cash/v2", R"({"redMoney":0.25,"sumCash":)" + std::to_string(sum) + R"(,"hasRedPacket":false})");
        engine::Tweens::Update(0.02f, 0.02f);
        state.ResumeTiming();
        layer.client->Update();
    }
}
BENCHMARK(BM_RedBalanceWriteFrame)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_RedIdleFrame(benchmark::State& state)
{
    RedLayer layer;
    for (auto _ : state) layer.client->Update();
}
BENCHMARK(BM_RedIdleFrame)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
