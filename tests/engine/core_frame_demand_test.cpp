// When the frame loop may rest: after a step the engine tells whether the next frame is needed at
// once or when the next thing is due, and other threads can wake a resting loop.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "common/DispatchQueue.h"
#include "engine/Animator.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/HttpClient.h"
#include "engine/Image.h"
#include "engine/Renderer.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "support/EngineRoot.h"

using namespace engine;

namespace {

// Sixty of these steps make one second, so the four settling steps use up about 0.067 s of the due
// times below.
constexpr float kFrame = 1.0f / 60.0f;

// A component that waits out a timed routine, or asks for every frame while `moving`.
class Waiter : public Component {
public:
    bool moving = false;
    Routine WaitSeconds(float s) { co_await Seconds(s); }
    Routine WaitUntil()
    {
        // The condition stays false, so the routine remains suspended. It names no time, and the
        // table expects such a wait to ask for no frame.
        co_await Until([] { return false; });
    }
    Routine WaitFrames()
    {
        // Waiting again after every resume keeps the next frame in demand for as long as the
        // routine lives.
        for (;;) co_await NextFrame();
    }
    void Update() override
    {
        // The request is made again in each update, so it ends with the flag and needs no
        // cancelling.
        if (moving) Engine::RequestFrame();
    }
};

class FrameDemandTest : public EngineRoot {
protected:
    void TearDown() override
    {
        // The wake test's handler captures a local counter by reference. A failed ASSERT there
        // returns before the test clears the handler, so it is dropped here, before the base class
        // tears anything down.
        Engine::SetWakeHandler(nullptr);
        EngineRoot::TearDown();
    }
    // Steps until the frames after the last activity have passed.
    static void Settle() { Engine::StepFrames(4, kFrame); }
    static Waiter* MakeWaiter() { return GameObject::Create("w")->AddComponent<Waiter>(); }
};

// Each row starts from an empty engine, sets up one source of work, lets the activity of the
// set-up die down and then compares what the engine asks for.
TEST_F(FrameDemandTest, RestsUntilTheNextThingDue)
{
    struct Case {
        const char* what;
        std::function<void()> setUp;
        double due;  // seconds; 0: the next frame at once; infinity: only input or a wake
    };
    const double never = INFINITY;
    const std::vector<Case> cases = {
        {"nothing at all", [] {}, never},
        {"a delayed call", [] { Tweens::DelayedCall(2, [] {}); }, 2},
        {"a tween playing",
         [] {
             // The tween lasts 1 s and settling takes about 0.067 s, so it is still playing when
             // the demand is read.
             Tweens::Move(GameObject::Create("m"), {1, 0, 0}, 1);
         },
         0},
        {"a paused tween",
         [] {
             // A paused tween changes nothing from one frame to the next, so it must not keep the
             // loop running.
             Tweens::Move(GameObject::Create("m"), {1, 0, 0}, 1)->Pause();
         },
         never},
        {"a timed routine",
         [] {
             auto* w = MakeWaiter();
             w->StartRoutine(w->WaitSeconds(3));
         },
         3},
        {"a routine waiting for frames",
         [] {
             auto* w = MakeWaiter();
             w->StartRoutine(w->WaitFrames());
         },
         0},
        {"a scheduled call", [] { MakeWaiter()->Invoke([] {}, 1.5f); }, 1.5},
        {"a routine waiting for a condition",
         [] {
             auto* w = MakeWaiter();
             w->StartRoutine(w->WaitUntil());
         },
         never},
        {"a component asking for frames", [] { MakeWaiter()->moving = true; }, 0},
        {"a delayed destroy", [] { GameObject::Destroy(GameObject::Create("d"), 4); }, 4},
        {"scaled time at half speed",
         [] {
             // At half speed one scaled second takes two real ones: the row expects 2 because the
             // demand is given in real seconds.
             Time::SetTimeScale(0.5f);
             Tweens::DelayedCall(1, [] {});
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Leftovers of the row before, such as a playing tween, would hold the demand at once. The
        // check below also counts on the real-time clock starting at zero here.
        Engine::Reset();
        c.setUp();
        // Creating objects is activity and brings extra frames of its own. Without settling, even
        // the idle rows would ask for the next frame.
        Settle();
        const FrameDemand demand = Engine::NextFrame();
        if (c.due == 0) {
            EXPECT_TRUE(demand.now);
            continue;
        }
        EXPECT_FALSE(demand.now);
        // Infinity needs a check of its own, as the difference of two infinities is not a number
        // and EXPECT_NEAR would fail. For a finite row, the delayed call of 2 s has 2 - 4/60,
        // about 1.933 s, left.
        if (std::isinf(c.due))
            EXPECT_TRUE(std::isinf(demand.in)) << demand.in;
        else  // what is left of it after the settling frames
            EXPECT_NEAR(demand.in, c.due - Time::realtimeSinceStartup(), 1e-3);
    }
}

// The step that takes in the input is followed by two quiet ones. The demand still holds after the
// first two steps and drops after the third.
TEST_F(FrameDemandTest, ActivityKeepsTheFramesComingForTwoMore)
{
    Settle();
    ASSERT_FALSE(Engine::NextFrame().now);
    Engine::QueuePointer({PointerInput::Type::Down, {10, 10}, 0});
    EXPECT_TRUE(Engine::NextFrame().now) << "input waits for the next frame";
    Engine::Step(kFrame);
    EXPECT_TRUE(Engine::NextFrame().now);
    Engine::Step(kFrame);
    EXPECT_TRUE(Engine::NextFrame().now);
    Engine::Step(kFrame);
    EXPECT_FALSE(Engine::NextFrame().now) << "two quiet frames after the input";

    GameObject::Create("new");  // a change to the hierarchy is activity too
    Engine::Step(kFrame);
    EXPECT_TRUE(Engine::NextFrame().now);
}

// Whether the spinner is shown comes from drawing, so this test builds a draw list after every
// step.
TEST_F(FrameDemandTest, AnEndlessAnimationAsksForFramesOnlyWhileItIsShown)
{
    Screen::SetSize(1080, 1920);
    GameObject* canvas = GameObject::CreateUI("Canvas", nullptr, {1080, 1920});
    canvas->AddComponent<Canvas>();
    auto* group = canvas->AddComponent<CanvasGroup>();
    GameObject* spinner = GameObject::CreateUI("Spinner", canvas, {100, 100});
    spinner->AddComponent<Image>();
    auto* animator = spinner->AddComponentWith<Animator>([](Animator& a) {
        // The pose turns the object by 360 degrees as t goes from 0 to 1, so a looping state joins
        // up without a jump.
        auto spin = [](GameObject& o, float t) { o.SetLocalRotation(t * 360); };
        a.states["Spin"] = {.length = 1, .loop = true, .pose = spin, .next = ""};
        a.states["Once"] = {.length = 5, .loop = false, .pose = spin, .next = ""};
        a.defaultState = "Spin";
    });
    // The frames a window draws: a step, then its picture.
    auto drawnFrames = [](int n) {
        // The order matters: the step applies the new alpha or pose, and the draw list built after
        // it settles what the next step may treat as shown.
        for (int i = 0; i < n; ++i) {
            Engine::Step(kFrame);
            Engine::BuildDrawList();
        }
    };
    drawnFrames(4);
    EXPECT_TRUE(Engine::NextFrame().now) << "shown and spinning";
    // The spinner lies below this group, so zero alpha takes it out of the picture while its loop
    // goes on.
    group->alpha = 0;
    drawnFrames(4);
    EXPECT_FALSE(Engine::NextFrame().now) << "faded out";
    // The state is 5 s long and four frames cover about 0.067 s, so it is still far from its end
    // when the demand is read.
    animator->Play("Once");
    drawnFrames(4);
    EXPECT_TRUE(Engine::NextFrame().now) << "a state that ends runs its course, seen or not";
    animator->Play("Spin");
    // The fade takes 0.1 s, or six frames. The other four of the ten outlast the frames that
    // follow activity, so the demand checked below comes from the spin and not from the tween.
    Tweens::Fade(group, 1, 0.1f);
    drawnFrames(10);
    ASSERT_EQ(group->alpha, 1);
    EXPECT_TRUE(Engine::NextFrame().now) << "faded in again";
}

TEST_F(FrameDemandTest, WorkFromOtherThreadsWakesTheLoop)
{
    // The handler runs on whichever thread calls for the wake, so the counter has to be atomic.
    std::atomic<int> wakes{0};
    Engine::SetWakeHandler([&] { ++wakes; });
    // The pointer, the queued call and the reported failure should wake the loop once each.
    // Joining at once makes the count of 3 final before it is read.
    std::thread([] {
        Engine::QueuePointer({PointerInput::Type::Down, {1, 1}, 0});
        TovrelGames::Thread::DispatchQueue queue;
        queue.Enqueue([] {});
        Application::ReportUrlFailure("https://example.invalid/");
    }).join();
    EXPECT_EQ(wakes, 3);
    // A request polled by a routine: its end wakes the loop (nothing listens on port 1).
    auto get = HttpClient::Get("http://127.0.0.1:1/", 2000);
    // Polls for up to 400 x 5 ms, about 2 s, so that a request that hangs fails the test instead
    // of blocking it.
    for (int i = 0; i < 400 && !get->IsDone(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(get->IsDone());
    // The request can report that it is done a moment before its thread calls the handler, so the
    // fourth wake gets a wait of its own.
    for (int i = 0; i < 400 && wakes < 4; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(wakes, 4);
    Engine::SetWakeHandler(nullptr);
    Engine::Wake();  // no handler: nothing happens
    EXPECT_EQ(wakes, 4);
}

}  // namespace
