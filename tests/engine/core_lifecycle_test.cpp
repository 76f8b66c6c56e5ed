/*
 * Checks when component hooks run as objects are created, switched, moved, copied and destroyed,
 * and how scheduled calls, scene loads and routines advance with the frames. Most tests put a
 * Recorder on an object; its hooks write to one shared log, which the test clears, provokes and
 * compares with the exact expected order. Some effects come at once inside the call, such as Awake
 * or OnDisable, while others, such as Start and destruction, need a step, so where the frames are
 * run is part of what is tested. The routine tests use components with coroutines that log or
 * count their progress.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "support/EngineRoot.h"

using namespace engine;

namespace {
// Shared by all recorders, including copies the engine makes by itself, which no test could hand a
// log of their own. Tests clear it just before the part they check.
std::vector<std::string> g_calls;

// Records every hook it receives, tagged with its object's name.
class Recorder : public Cloneable<Recorder> {
public:
    // Lets the copying test see that a clone takes over plain fields.
    int value = 0;
    void Awake() override { g_calls.push_back(name() + ".Awake"); }
    void OnEnable() override { g_calls.push_back(name() + ".OnEnable"); }
    void Start() override { g_calls.push_back(name() + ".Start"); }
    void Update() override { g_calls.push_back(name() + ".Update"); }
    void OnDisable() override { g_calls.push_back(name() + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(name() + ".OnDestroy"); }
};

class CoreTest : public EngineRoot {
protected:
    void SetUp() override
    {
        EngineRoot::SetUp();
        // Emptied after the base set-up, so hooks that ran until then do not show up in the test.
        g_calls.clear();
    }
    static void Frame() { Engine::Step(1.0f / 60.0f); }
};

TEST_F(CoreTest, HooksRunInDocumentedOrder)
{
    GameObject* a = GameObject::Create("a");
    a->AddComponent<Recorder>();
    // Both hooks have already run when AddComponent returns; no frame has passed yet.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    g_calls.clear();
    Frame();
    Frame();
    // Start waits for the first frame, runs once and comes before the first Update.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Start", "a.Update", "a.Update"}));
    g_calls.clear();
    GameObject::Destroy(a);
    EXPECT_TRUE(g_calls.empty()) << "destruction waits for the end of the frame";
    Frame();
    // The object waiting for destruction still gets its Update in this frame; the two closing
    // hooks follow at the end of it.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Update", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(CoreTest, InitRunsBeforeAwakeAndInactiveObjectsWait)
{
    GameObject* a = GameObject::Create("a");
    a->SetActive(false);
    int seenInAwake = -1;
    struct Probe : Component {
        int value = 0;
        int* seen = nullptr;
        // Reads through a pointer that is null until the init callback has set it, so Awake must
        // not run before that callback.
        void Awake() override { *seen = value; }
    };
    a->AddComponentWith<Probe>([&](Probe& p) {
        p.value = 7;
        p.seen = &seenInAwake;
    });
    // A result of -1 would mean that Awake did not run on the inactive object, and 0 that it ran
    // before the init callback.
    EXPECT_EQ(seenInAwake, 7);
    a->AddComponent<Recorder>();
    g_calls.clear();
    Frame();
    EXPECT_TRUE(g_calls.empty()) << "an inactive object gets no Start or Update";
    a->SetActive(true);
    Frame();
    // Switching on brings OnEnable and then the Start that was held back. Awake is absent, as it
    // ran when the component was added.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.OnEnable", "a.Start", "a.Update"}));
}

TEST_F(CoreTest, ActivityFollowsAncestors)
{
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", root);
    child->AddComponent<Recorder>();
    g_calls.clear();
    root->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    // The child's own flag is untouched by the parent: activeSelf tells what was set on the
    // object, activeInHierarchy whether its ancestors are on as well.
    EXPECT_TRUE(child->activeSelf());
    root->SetActive(true);
    // The child's hooks ran inside the parent's SetActive calls, without a frame in between.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"child.OnDisable", "child.OnEnable"}));
}

TEST_F(CoreTest, DestroyTakesChildrenAndFindWorksByPath)
{
    GameObject* root = GameObject::Create("Canvas");
    GameObject* panel = GameObject::Create("Panel", root);
    GameObject* button = GameObject::Create("Play", panel);
    button->AddComponent<Recorder>();
    EXPECT_EQ(GameObject::Find("Canvas/Panel/Play"), button);
    EXPECT_EQ(GameObject::Find("Play"), button);
    // A path given to FindChild starts below the object, so it leaves out the name "Canvas" that
    // the full path has.
    EXPECT_EQ(root->FindChild("Panel/Play"), button);
    EXPECT_EQ(button->Path(), "Canvas/Panel/Play");
    // The raw pointer dangles once the panel is gone, so the end of the button is followed through
    // a weak pointer.
    std::weak_ptr<GameObject> weak = button->Weak();
    GameObject::Destroy(panel);
    Frame();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(root->childCount(), 0u);
    EXPECT_EQ(GameObject::Find("Play"), nullptr);
}

TEST_F(CoreTest, AChildQueuedForDestroySurvivesItsRootGoingFirst)
{
    // The scene is torn down while a child still waits in the destroy queue.
    GameObject* root = GameObject::Create("Canvas");
    GameObject* panel = GameObject::Create("Panel", root);
    GameObject* button = GameObject::Create("Play", panel);
    button->AddComponent<Recorder>();
    std::weak_ptr<GameObject> weak = button->Weak();
    GameObject::Destroy(button);
    g_calls.clear();
    // Tears everything down with the button still queued, so the button goes with its root and its
    // queue entry must not touch it again.
    Engine::Reset();
    EXPECT_TRUE(weak.expired());
    // One of each closing hook: a second pair would mean that the button was destroyed through the
    // tree and again through the queue.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Play.OnDisable", "Play.OnDestroy"}));
}

TEST_F(CoreTest, SiblingOrderAndReparenting)
{
    GameObject* p = GameObject::Create("p");
    GameObject* a = GameObject::Create("a", p);
    GameObject* b = GameObject::Create("b", p);
    a->SetAsLastSibling();
    EXPECT_EQ(p->GetChild(0), b);
    EXPECT_EQ(p->GetChild(1), a);
    GameObject* q = GameObject::Create("q");
    q->SetLocalPosition({5, 0, 0});
    a->SetLocalPosition({1, 2, 0});
    // The true argument keeps the world position. With the new parent at x = 5 and the child at
    // world x = 1, the local x becomes 1 - 5 = -4.
    a->SetParent(q, true);
    EXPECT_EQ(a->parent(), q);
    EXPECT_FLOAT_EQ(a->position().x, 1);
    EXPECT_FLOAT_EQ(a->localPosition().x, -4);
}

// A component whose Update runs `action` once, on its first update.
class ActOnce : public Cloneable<ActOnce> {
public:
    std::function<void()> action;
    void Update() override
    {
        g_calls.push_back(name() + ".Update");
        // The member is emptied before the call, so the action runs once and may even set a new
        // one while it runs.
        if (auto a = std::exchange(action, nullptr)) a();
    }
};

TEST_F(CoreTest, AnObjectSwitchedOffByAnEarlierUpdateGetsNoLaterHookThatFrame)
{
    // "first" runs before the others in hierarchy order and, in its update, takes the later
    // object out of the active hierarchy: its update and late update must not run that frame.
    struct Case {
        const char* what;
        std::function<void(GameObject* parent, GameObject* later, GameObject* off)> act;
    } cases[] = {
        {"its parent switched off", [](GameObject* parent, GameObject*, GameObject*) { parent->SetActive(false); }},
        {"itself switched off", [](GameObject*, GameObject* later, GameObject*) { later->SetActive(false); }},
        {"moved under an inactive object",
         [](GameObject*, GameObject* later, GameObject* off) { later->SetParent(off); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* first = GameObject::Create("first");
        GameObject* parent = GameObject::Create("parent");
        GameObject* later = GameObject::Create("later", parent);
        GameObject* off = GameObject::Create("off");
        off->SetActive(false);
        later->AddComponent<Recorder>();
        // Gets Start out of the way, so that the frame under test could log nothing but an Update
        // for the later object.
        Frame();  // everything started
        auto* actor = first->AddComponent<ActOnce>();
        // The actor passes its own first frame with no action set, so the tested frame is an
        // ordinary one for it too.
        Frame();  // the actor starts
        // Captures locals of this pass by reference, which holds because the action is used up by
        // the Frame call below.
        actor->action = [&] { c.act(parent, later, off); };
        g_calls.clear();
        Frame();
        // The OnDisable is logged while the first object is still updating. The missing
        // "later.Update" shows that the object was checked again when its turn came.
        EXPECT_EQ(g_calls, (std::vector<std::string>{"first.Update", "later.OnDisable"}));
        Engine::Reset();
        // Cleared after the reset, because taking down the objects logs their closing hooks.
        g_calls.clear();
    }
}

TEST_F(CoreTest, EveryChangeToTheHierarchyShowsInTheNextFrameOfUpdates)
{
    // Frames that change nothing reuse what they found the frame before; each change below must
    // still reach the hooks of the very next frame (first-active hooks first, then updates).
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    GameObject* off = GameObject::Create("off");
    off->SetActive(false);
    a->AddComponent<Recorder>();
    Recorder* rb = b->AddComponent<Recorder>();
    GameObject* sleeper = GameObject::Create("sleeper", off);
    sleeper->AddComponent<Recorder>();
    Frame();
    // The first frame runs the Start hooks; this one changes nothing, so the next can rely on what
    // was remembered.
    Frame();
    // Runs one frame and keeps just its Start and Update calls, so that OnEnable and OnDisable
    // caused by a change do not clutter the comparison.
    auto next = [&] {
        g_calls.clear();
        Frame();
        std::vector<std::string> updates;
        for (const std::string& call : g_calls)
            if (call.ends_with(".Update") || call.ends_with(".Start")) updates.push_back(call);
        return updates;
    };
    using Calls = std::vector<std::string>;
    EXPECT_EQ(next(), (Calls{"a.Update", "b.Update"}));
    GameObject::Create("c")->AddComponent<Recorder>();
    EXPECT_EQ(next(), (Calls{"c.Start", "a.Update", "b.Update", "c.Update"})) << "a new object";
    a->AddComponent<Recorder>();
    // The object now has two recorders with the same tag, hence two updates, but only the new one
    // still had a Start to run.
    EXPECT_EQ(next(), (Calls{"a.Start", "a.Update", "a.Update", "b.Update", "c.Update"})) << "a new component";
    rb->SetEnabled(false);
    EXPECT_EQ(next(), (Calls{"a.Update", "a.Update", "c.Update"})) << "a component switched off";
    rb->SetEnabled(true);
    // Switching a component back on does not repeat its Start.
    EXPECT_EQ(next(), (Calls{"a.Update", "a.Update", "b.Update", "c.Update"})) << "and on again";
    b->SetAsFirstSibling();
    EXPECT_EQ(next(), (Calls{"b.Update", "a.Update", "a.Update", "c.Update"})) << "a new order";
    sleeper->SetParent(b);
    // The order is parent, its children, then the next sibling. The sleeper comes right after its
    // new parent and gets its first Start now, having been under an inactive object until here.
    EXPECT_EQ(next(), (Calls{"sleeper.Start", "b.Update", "sleeper.Update", "a.Update", "a.Update", "c.Update"}))
        << "moved out from under an inactive object";
    GameObject::Destroy(a);
    Frame();  // destruction lands at the end of this frame
    EXPECT_EQ(next(), (Calls{"b.Update", "sleeper.Update", "c.Update"})) << "a destroyed object";
}

// The remembered answer is kept for each type, and "none found" is remembered as well, so both
// adding and removing a component must refresh it.
TEST_F(CoreTest, ARememberedComponentLookupFollowsComponentsAddedAndRemoved)
{
    GameObject* o = GameObject::Create("o");
    EXPECT_EQ(o->GetComponentRemembered<Recorder>(), nullptr);
    Recorder* r = o->AddComponent<Recorder>();
    EXPECT_EQ(o->GetComponentRemembered<Recorder>(), r) << "added after a lookup found none";
    EXPECT_EQ(o->GetComponentRemembered<ActOnce>(), nullptr);
    ActOnce* a = o->AddComponent<ActOnce>();
    EXPECT_EQ(o->GetComponentRemembered<ActOnce>(), a);
    // Destroys the component alone, while its object stays. Like an object, it goes at the end of
    // the frame, and the pointer must not be used after that.
    GameObject::Destroy(r);
    Frame();
    EXPECT_EQ(o->GetComponentRemembered<Recorder>(), nullptr) << "removed";
    EXPECT_EQ(o->GetComponentRemembered<ActOnce>(), a);
}

TEST_F(CoreTest, InstantiateCopiesTreeAndRemapsReferences)
{
    struct Holder : Cloneable<Holder> {
        GameObject* target = nullptr;
        // Exchanges a pointer into the original tree for its counterpart in the copy. Without this
        // step the clone would go on pointing at the original's face.
        void RemapReferences(const CloneMap& map) override { target = map.Map(target); }
    };
    GameObject* proto = GameObject::Create("Tile");
    GameObject* face = GameObject::Create("Face", proto);
    proto->AddComponentWith<Holder>([&](Holder& h) { h.target = face; });
    proto->AddComponentWith<Recorder>([](Recorder& r) { r.value = 3; });
    g_calls.clear();
    GameObject* copy = GameObject::Instantiate(proto);
    ASSERT_NE(copy, proto);
    EXPECT_EQ(copy->name(), "Tile");
    ASSERT_EQ(copy->childCount(), 1u);
    EXPECT_EQ(copy->GetComponent<Holder>()->target, copy->GetChild(0));
    EXPECT_EQ(copy->GetComponent<Recorder>()->value, 3);
    // The copy's hooks run inside Instantiate, and their number shows that there is a single
    // recorder in the copied tree.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Tile.Awake", "Tile.OnEnable"}));
}

TEST_F(CoreTest, ScheduledCallsRunOnceOrRepeatAndCancel)
{
    GameObject* a = GameObject::Create("a");
    auto* r = a->AddComponent<Recorder>();
    int once = 0, repeat = 0;
    r->Invoke([&] { ++once; }, 0.5f);
    r->InvokeRepeating([&] { ++repeat; }, 0.0f, 0.25f);
    Engine::StepFrames(60);  // one second
    EXPECT_EQ(once, 1);
    // Calls fall at 0, 0.25, 0.5, 0.75 and 1.0 s. The last one lies on the very edge of the sixty
    // frames, where rounding decides, so four and five are both accepted.
    EXPECT_GE(repeat, 4);
    EXPECT_LE(repeat, 5);
    r->CancelInvoke();
    int before = repeat;
    Engine::StepFrames(60);
    EXPECT_EQ(repeat, before);
    EXPECT_FALSE(r->IsInvoking());
}

TEST_F(CoreTest, TimeCountsScaledAndRealTime)
{
    Time::SetTimeScale(0.5f);
    Engine::StepFrames(60, 1.0f / 60.0f);
    // Sixty steps of 1/60 s make one real second, which counts as half a second at this time
    // scale.
    EXPECT_NEAR(Time::time(), 0.5, 1e-4);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 1.0, 1e-4);
    EXPECT_EQ(Time::frameCount(), 60);
}

TEST_F(CoreTest, AsyncSceneLoadHoldsUntilActivationAllowed)
{
    int built = 0;
    SceneSystem::Register("Main", [&] {
        ++built;
        GameObject::Create("MainRoot");
    });
    GameObject* old = GameObject::Create("OldRoot");
    // The old root is gone after the change of scene, so its raw pointer could no longer be asked.
    std::weak_ptr<GameObject> oldWeak = old->Weak();
    auto op = SceneSystem::LoadSceneAsync("Main");
    // Set before any frame runs, as the load could otherwise finish in the first one.
    op->allowSceneActivation = false;
    Engine::StepFrames(10);
    // A held load stops at 0.9 and has not called the scene's builder, so the old scene is still
    // in place.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(built, 0);
    op->allowSceneActivation = true;
    Frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(built, 1);
    EXPECT_NE(GameObject::Find("MainRoot"), nullptr);
    EXPECT_TRUE(oldWeak.expired()) << "the previous scene is unloaded";
}

TEST_F(CoreTest, DontDestroyOnLoadSurvivesSceneChange)
{
    SceneSystem::Register("Next", [] {});
    GameObject* keep = GameObject::Create("Keeper");
    SceneSystem::MarkDontDestroyOnLoad(keep);
    SceneSystem::LoadScene("Next");
    Frame();
    // The same pointer is found again: the object was carried over and not built anew, since the
    // builder of the new scene is empty.
    EXPECT_EQ(GameObject::Find("Keeper"), keep);
}

// --- routines ---------------------------------------------------------------------------------

class Runner : public Component {
public:
    // Not owned, and needed by Waits and Child. It has to be set before either starts; Forever
    // does not use it.
    std::vector<std::string>* log = nullptr;
    Routine Waits()
    {
        log->push_back("start");
        co_await NextFrame();
        log->push_back("frame");
        co_await Seconds(0.5);
        log->push_back("half");
        co_await Until([this] { return flag; });
        log->push_back("flag");
        // Awaiting another routine holds this one until the child has run to its end.
        co_await Child();
        log->push_back("after child");
    }
    Routine Child()
    {
        log->push_back("child");
        co_await NextFrame();
        log->push_back("child done");
    }
    Routine Forever()
    {
        for (;;) {
            // Counting before the wait gives the first tick as soon as the routine starts.
            ++ticks;
            co_await NextFrame();
        }
    }
    bool flag = false;
    int ticks = 0;
};

TEST_F(CoreTest, RoutineWaitsForFramesSecondsConditionsAndChildren)
{
    std::vector<std::string> log;
    auto* r = GameObject::Create("r")->AddComponentWith<Runner>([&](Runner& x) { x.log = &log; });
    r->StartRoutine(r->Waits());
    // StartRoutine runs the body up to its first wait, so the first entry is there before any
    // frame.
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    Frame();
    EXPECT_EQ(log.back(), "frame");
    // The wait began in the frame just run, and 29 frames make about 0.483 s, just short of the
    // half second.
    Engine::StepFrames(29);
    EXPECT_EQ(log.back(), "frame") << "half a second has not passed yet";
    // The 30th frame reaches 0.5 s; one more leaves room for rounding.
    Engine::StepFrames(2);
    EXPECT_EQ(log.back(), "half");
    Engine::StepFrames(3);
    EXPECT_EQ(log.back(), "half");
    r->flag = true;
    Frame();
    // One frame is enough to see the flag, log it and enter the child, which runs at once up to
    // its own wait.
    EXPECT_EQ(log.back(), "child");
    Engine::StepFrames(3);
    EXPECT_EQ(log.back(), "after child");
}

TEST_F(CoreTest, RoutinesStopByNameOnDeactivationAndOnDestroy)
{
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    r->StartRoutine(r->Forever(), "tick");
    Engine::StepFrames(3);
    // One tick at the start and one for each of the three frames.
    EXPECT_EQ(r->ticks, 4);
    r->StopRoutine("tick");
    Engine::StepFrames(3);
    EXPECT_EQ(r->ticks, 4);

    r->StartRoutine(r->Forever(), "tick");
    r->gameObject()->SetActive(false);
    // Read after switching off, so the check covers just the frames that follow.
    int t = r->ticks;
    Engine::StepFrames(3);
    EXPECT_EQ(r->ticks, t) << "deactivating the object ends its routines";
    r->gameObject()->SetActive(true);
    // Switching the object on again does not bring its routine back: it was ended, not paused.
    EXPECT_EQ(RoutineScheduler::Count(), 0u);

    r->StartRoutine(r->Forever());
    GameObject::Destroy(r->gameObject());
    Engine::StepFrames(2);
    EXPECT_EQ(RoutineScheduler::Count(), 0u);
}

TEST_F(CoreTest, RoutineOnInactiveObjectDoesNotStart)
{
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    r->gameObject()->SetActive(false);
    // Zero is the answer for a routine that was not started. Even the first tick, which comes
    // before any wait, did not run.
    EXPECT_EQ(r->StartRoutine(r->Forever()), 0);
    EXPECT_EQ(r->ticks, 0);
}

}  // namespace

namespace {
// A routine whose wait condition owns shared state, as network waits do.
class SharedWaiter : public Component {
public:
    int resumed = 0;
    // Taken by value, so the coroutine keeps its own copy of the pointer across its waits, and the
    // condition holds another.
    Routine Wait(std::shared_ptr<bool> done)
    {
        // Named first: see the note in Routine.h on temporaries inside co_await.
        auto ready = Until([done] { return *done; });
        co_await ready;
        ++resumed;
    }
};

// Guards the ownership of a condition across a wait: its copy of the pointer must be released
// exactly once, whether the condition is copied or moved on the way.
TEST(CoreRoutineTemporaries, ConditionOwningSharedStateIsReleasedOnce)
{
    auto done = std::make_shared<bool>(false);
    auto* w = GameObject::Create("w")->AddComponent<SharedWaiter>();
    w->StartRoutine(w->Wait(done));
    // The flag is still false, so the routine stays suspended with its copies alive.
    Engine::StepFrames(2);
    *done = true;
    Engine::StepFrames(2);
    EXPECT_EQ(w->resumed, 1);
    // One owner means that just the local pointer is left. A higher count would be a leaked copy,
    // a lower one a copy released twice.
    EXPECT_EQ(done.use_count(), 1) << "the wait's copy is gone once the routine ended";
    // This test has no fixture to clean up after it, so it clears the engine itself and leaves no
    // object for the next test.
    Engine::Reset();
}
}  // namespace
