/*
 * Measures two parts of a frame on a scene of about 2,000 UI objects: stepping the engine and
 * building the draw list. Each benchmark builds its scene by hand, loops over one engine call and
 * reports the time in microseconds. The scene lives in engine-wide state, so both reset the engine
 * before building and after measuring.
 */
#include <benchmark/benchmark.h>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/Tween.h"

using namespace engine;

namespace {

// A component with a per-frame update, as most game components have.
class Spinner : public Component {
public:
    float angle = 0;
    void Update() override { angle += 0.5f; }
};

// One frame step of a scene of 2,000 UI objects (images, texts, updating components) while 300
// tweens run, without a renderer attached.
void BM_FrameStep2000Objects300Tweens(benchmark::State& state)
{
    Engine::Reset();
    GameObject* canvas = GameObject::CreateUI("Canvas", nullptr);
    canvas->AddComponent<Canvas>();
    std::vector<GameObject*> objs;
    for (int g = 0; g < 40; ++g) {
        GameObject* group = GameObject::CreateUI("Group" + std::to_string(g), canvas, {1080, 100});
        objs.push_back(group);
        for (int i = 0; i < 49; ++i) {
            GameObject* o = GameObject::CreateUI("Item" + std::to_string(i), group, {40, 40});
            o->SetLocalPosition({float(i * 20 - 490), 0, 0});
            if (i % 3 == 0)
                o->AddComponent<Text>()->text = "7";
            else
                o->AddComponent<Image>();
            if (i % 4 == 0) o->AddComponent<Spinner>();
            objs.push_back(o);
        }
    }
    // The index t * 6 + 1 ends at 1795, inside the 2000 entries, and is odd, so it never hits a
    // group, which sit at multiples of 50. Endless loops of a million seconds keep all 300 tweens
    // running.
    for (int t = 0; t < 300; ++t) {
        GameObject* o = objs[size_t(t * 6 + 1)];
        if (t % 2)
            Tweens::LocalMove(o, {0, 100, 0}, 1e6f)->SetLoops(-1, LoopType::Yoyo);
        else
            Tweens::Scale(o, 1.5f, 1e6f)->SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutQuad);
    }
    // One untimed step keeps first-frame work out of the measurement.
    Engine::Step(1.0f / 60.0f);
    for (auto _ : state) Engine::Step(1.0f / 60.0f);
    // 40 groups and 40 * 49 items, plus the canvas, which isn't in the list: 2001.
    state.counters["objects"] = double(objs.size() + 1);
    state.counters["tweens"] = double(Tweens::Count());
    Engine::Reset();
}
BENCHMARK(BM_FrameStep2000Objects300Tweens)->Unit(benchmark::kMicrosecond);

// Building the draw list of the same scene (what a renderer gets each frame).
void BM_BuildDrawList2000Objects(benchmark::State& state)
{
    Engine::Reset();
    GameObject* canvas = GameObject::CreateUI("Canvas", nullptr);
    canvas->AddComponent<Canvas>();
    for (int g = 0; g < 40; ++g) {
        GameObject* group = GameObject::CreateUI("Group", canvas, {1080, 100});
        group->SetLocalPosition({0, float(g * 40 - 800), 0});
        for (int i = 0; i < 49; ++i) {
            GameObject* o = GameObject::CreateUI("Item", group, {20, 20});
            o->SetLocalPosition({float(i * 20 - 490), 0, 0});
            o->AddComponent<Image>();
        }
    }
    for (auto _ : state) benchmark::DoNotOptimize(Engine::BuildDrawList());
    Engine::Reset();
}
BENCHMARK(BM_BuildDrawList2000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace
