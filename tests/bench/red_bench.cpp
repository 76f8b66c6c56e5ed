// What the red-packet client adds to a frame: taking one server reply in (parse, state, panels,
// the balance cache) and a frame with nothing queued.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "rewards/RedPacketManager.h"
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

// The heaviest reply: the opened panel, the balance text and its write to the preferences.
void BM_RedReplyOpened(benchmark::State& state)
{
    RedLayer layer;
    float sum = 12.5f;
    for (auto _ : state) {
        sum += 0.25f;
        layer.Take("cash/v2", R"({"redMoney":0.25,"sumCash":)" + std::to_string(sum) + R"(,"hasRedPacket":false})");
    }
}
BENCHMARK(BM_RedReplyOpened)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_RedIdleFrame(benchmark::State& state)
{
    RedLayer layer;
    for (auto _ : state) layer.client->Update();
}
BENCHMARK(BM_RedIdleFrame)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
