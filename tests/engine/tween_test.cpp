/*
 * Exercises the animation facility by stepping time by hand and reading the animated values back.
 * Tweens are made by factories, configured through chained setters, and advanced together by
 * Tweens::Update; a sequence takes tweens over as children and drives them along its own timeline.
 * The tests follow the life of a tween: start values, eases, loops, pausing, completing and
 * killing, callbacks that change the facility while it updates, and the destruction of animated
 * objects. Most steps are quarters or halves of a second, which add up exactly in binary, so many
 * results can be compared for equality.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "support/EngineRoot.h"

using namespace engine;

namespace {

// A fresh engine per test, one object with the animated components, and an event record.
class TweenTest : public EngineRoot {
public:
    // The base comes first, since the object and its components are created in the engine it
    // prepares.
    void SetUp() override
    {
        EngineRoot::SetUp();
        obj = GameObject::Create("Tile");
        image = obj->AddComponent<Image>();
        text = obj->AddComponent<Text>();
        group = obj->AddComponent<CanvasGroup>();
    }

    // Steps the facility `frames` times by `dt` (scaled and real alike).
    static void Run(int frames, float dt)
    {
        // Moves tweens only, not the rest of the engine. Tests that need objects destroyed or the
        // time scale applied call Engine::Step instead.
        for (int i = 0; i < frames; ++i) Tweens::Update(dt, dt);
    }
    std::function<void()> Note(const std::string& what)
    {
        // Takes its own copy of the text, but keeps a pointer to the fixture, so the callback must
        // not fire after the test is over.
        return [this, what] { events.push_back(what); };
    }

    GameObject* obj = nullptr;
    Image* image = nullptr;
    Text* text = nullptr;
    CanvasGroup* group = nullptr;
    std::vector<std::string> events;
};

using Strings = std::vector<std::string>;

// Hands the same tween back, so that it can be configured inside an Append or Join call.
TweenPtr Linear(TweenPtr t)
{
    t->SetEase(Ease::Linear);
    return t;
}

// ---- every factory: halfway at half time with Linear, exactly on the end value after ----

struct PropertyCase {
    const char* name;
    float start, end;
    std::function<void(TweenTest&, float)> set;  // puts the start value in place
    std::function<TweenPtr(TweenTest&, float)> make;
    std::function<float(TweenTest&)> get;
};

// Joins the fixture with the parameter interface, so the functions in a case can reach the objects
// of the running test.
struct TweenProperty : TweenTest, ::testing::WithParamInterface<PropertyCase> {};

// Lives at file scope because the setter and the getter of the Value case are separate functions
// with nothing else in common.
float value_ = 0;  // what the Value tween last reported

std::vector<PropertyCase> PropertyCases()
{
    // Places the object at y = 3, the same y that the Move case aims for, so only x changes there.
    auto pos = [](TweenTest& t, float v) { t.obj->SetPosition({v, 3, 0}); };
    // The end values probe different habits: Rotate goes from 10 to 370 and must pass 190 without
    // wrapping round, the local moves cross zero, and the Value case has nothing to set because
    // its start of 0.3 is an argument.
    return {
        {"Move", 0.1f, 0.7f, pos,
         [](TweenTest& t, float to) {
             return Tweens::Move(t.obj, {to, 3, 0}, 1);
         },
         [](TweenTest& t) { return t.obj->position().x; }},
        {"MoveX", 0.1f, 0.7f, pos, [](TweenTest& t, float to) { return Tweens::MoveX(t.obj, to, 1); },
         [](TweenTest& t) { return t.obj->position().x; }},
        {"MoveY", 0.1f, 0.7f,
         [](TweenTest& t, float v) {
             t.obj->SetPosition({5, v, 0});
         },
         [](TweenTest& t, float to) { return Tweens::MoveY(t.obj, to, 1); },
         [](TweenTest& t) { return t.obj->position().y; }},
        {"LocalMoveX", -2.3f, 4.9f,
         [](TweenTest& t, float v) {
             t.obj->SetLocalPosition({v, 0, 0});
         },
         [](TweenTest& t, float to) { return Tweens::LocalMoveX(t.obj, to, 1); },
         [](TweenTest& t) { return t.obj->localPosition().x; }},
        {"LocalMoveY", -2.3f, 4.9f,
         [](TweenTest& t, float v) {
             t.obj->SetLocalPosition({0, v, 0});
         },
         [](TweenTest& t, float to) { return Tweens::LocalMoveY(t.obj, to, 1); },
         [](TweenTest& t) { return t.obj->localPosition().y; }},
        {"Scale", 1.0f, 1.3f, [](TweenTest& t, float v) { t.obj->SetLocalScale(v); },
         [](TweenTest& t, float to) { return Tweens::Scale(t.obj, to, 1); },
         [](TweenTest& t) { return t.obj->localScale().y; }},
        {"Rotate", 10.0f, 370.0f, [](TweenTest& t, float v) { t.obj->SetLocalRotation(v); },
         [](TweenTest& t, float to) { return Tweens::Rotate(t.obj, to, 1); },
         [](TweenTest& t) { return t.obj->localRotation(); }},
        {"FadeGroup", 1.0f, 0.3f, [](TweenTest& t, float v) { t.group->alpha = v; },
         [](TweenTest& t, float to) { return Tweens::Fade(t.group, to, 1); },
         [](TweenTest& t) { return t.group->alpha; }},
        {"FadeImage", 0.9f, 0.1f, [](TweenTest& t, float v) { t.image->color.a = v; },
         [](TweenTest& t, float to) { return Tweens::Fade(t.image, to, 1); },
         [](TweenTest& t) { return t.image->color.a; }},
        {"FadeText", 0.2f, 0.9f, [](TweenTest& t, float v) { t.text->color.a = v; },
         [](TweenTest& t, float to) { return Tweens::Fade(t.text, to, 1); },
         [](TweenTest& t) { return t.text->color.a; }},
        {"ColorImage", 0.2f, 0.9f,
         [](TweenTest& t, float v) {
             t.image->color = {v, 0, 0, 1};
         },
         [](TweenTest& t, float to) {
             return Tweens::ColorTo(t.image, {to, 1, 0, 1}, 1);
         },
         [](TweenTest& t) { return t.image->color.r; }},
        {"ColorText", 0.2f, 0.9f,
         [](TweenTest& t, float v) {
             t.text->color = {0, v, 0, 1};
         },
         [](TweenTest& t, float to) {
             return Tweens::ColorTo(t.text, {0, to, 0, 1}, 1);
         },
         [](TweenTest& t) { return t.text->color.g; }},
        {"FillAmount", 0.5f, 0.7f, [](TweenTest& t, float v) { t.image->fillAmount = v; },
         [](TweenTest& t, float to) { return Tweens::FillAmount(t.image, to, 1); },
         [](TweenTest& t) { return t.image->fillAmount; }},
        {"Value", 0.3f, 0.9f, [](TweenTest&, float) {},
         [](TweenTest&, float to) { return Tweens::Value(0.3f, to, 1, [](float v) { value_ = v; }); },
         [](TweenTest&) { return value_; }},
    };
}

TEST_P(TweenProperty, HalfwayAtHalfTimeAndExactlyOnTheEnd)
{
    const PropertyCase& c = GetParam();
    // The start value is set before the tween is made and played, since most factories take only
    // the end and read the start from the object.
    c.set(*this, c.start);
    auto t = c.make(*this, c.end);
    t->SetEase(Ease::Linear);
    Run(1, 0.5f);
    EXPECT_NEAR(c.get(*this), (c.start + c.end) / 2, 1e-5f);
    Run(1, 0.3f);
    // 0.5 and 0.3 seconds add up to 0.8 of the duration: Move from 0.1 to 0.7 stands at 0.1 + 0.6
    // * 0.8 = 0.58.
    EXPECT_NEAR(c.get(*this), c.start + (c.end - c.start) * 0.8f, 1e-5f);
    Run(1, 0.7f);  // overshoots the duration: lands exactly on the end
    // Compared exactly on purpose of the last step: start + (end - start) can be off by a rounding
    // error, so the tween has to land on the end value itself.
    EXPECT_EQ(c.get(*this), c.end);
    // The test's own pointer keeps the tween readable after the facility has finished with it.
    EXPECT_FALSE(t->IsActive());
    EXPECT_TRUE(t->IsComplete());
}

TEST_P(TweenProperty, RelativeEndsAtStartPlusValue)
{
    const PropertyCase& c = GetParam();
    c.set(*this, c.start);
    // Here -0.25 is a distance, not a goal: Scale goes from 1 to 0.75, and FadeText from 0.2 to
    // -0.05, so the alpha must not be clamped. The frame of 2 seconds overshoots, so the ease
    // plays no part.
    auto t = c.make(*this, -0.25f);
    t->SetRelative();
    Run(1, 2);
    EXPECT_NEAR(c.get(*this), c.start - 0.25f, 1e-5f);
}

// The case name becomes part of the test name, so it has to be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Factories, TweenProperty, ::testing::ValuesIn(PropertyCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- eases ----

struct EaseCase {
    Ease ease;
    float t, expected;
};

class TweenEase : public ::testing::TestWithParam<EaseCase> {};

TEST_P(TweenEase, StandardCurvePoints)
{
    EXPECT_NEAR(Evaluate(GetParam().ease, GetParam().t), GetParam().expected, 1e-4f);
}

// Points worked out from the usual formulas: InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and at
// 0.75 it mirrors to 0.875. Default must match OutQuad. InBounce at 0.5 is 1 - 0.765625. The last
// two entries show that times outside 0 to 1 are clamped first.
INSTANTIATE_TEST_SUITE_P(
    Points, TweenEase,
    ::testing::Values(EaseCase{Ease::Linear, 0.3f, 0.3f}, EaseCase{Ease::InQuad, 0.5f, 0.25f},
                      EaseCase{Ease::OutQuad, 0.5f, 0.75f}, EaseCase{Ease::Default, 0.5f, 0.75f},
                      EaseCase{Ease::InOutQuad, 0.25f, 0.125f}, EaseCase{Ease::InOutQuad, 0.75f, 0.875f},
                      EaseCase{Ease::InCubic, 0.5f, 0.125f}, EaseCase{Ease::OutCubic, 0.5f, 0.875f},
                      EaseCase{Ease::InOutCubic, 0.25f, 0.0625f}, EaseCase{Ease::InSine, 0.5f, 0.29289f},
                      EaseCase{Ease::OutSine, 0.5f, 0.70711f}, EaseCase{Ease::InOutSine, 0.25f, 0.14645f},
                      EaseCase{Ease::InBack, 0.5f, -0.0876975f}, EaseCase{Ease::OutBack, 0.5f, 1.0876975f},
                      EaseCase{Ease::InOutBack, 0.25f, -0.0996294f}, EaseCase{Ease::OutBounce, 0.5f, 0.765625f},
                      EaseCase{Ease::InBounce, 0.5f, 0.234375f}, EaseCase{Ease::OutElastic, 0.5f, 1.015625f},
                      EaseCase{Ease::InElastic, 0.5f, -0.015625f}, EaseCase{Ease::Linear, -1.0f, 0.0f},
                      EaseCase{Ease::OutBack, 2.0f, 1.0f}));

TEST(TweenEases, EveryEaseStartsAtZeroEndsAtOneAndInOutIsSymmetric)
{
    // Walks the enumeration by number, so it covers the eases declared from Linear to OutElastic;
    // one added after OutElastic would be passed over.
    for (int e = int(Ease::Linear); e <= int(Ease::OutElastic); ++e) {
        SCOPED_TRACE(e);
        // Exact on both ends, because a tween takes its first and last values from here and must
        // not start or stop a fraction off.
        EXPECT_EQ(Evaluate(Ease(e), 0), 0.0f);
        EXPECT_EQ(Evaluate(Ease(e), 1), 1.0f);
    }
    // The second half must be the first turned around: InOutQuad gives 0.02 at 0.1 and 0.98 at
    // 0.9, together 1.
    for (Ease e : {Ease::InOutQuad, Ease::InOutCubic, Ease::InOutSine, Ease::InOutBack})
        for (float t : {0.1f, 0.2f, 0.35f, 0.45f})
            EXPECT_NEAR(Evaluate(e, t) + Evaluate(e, 1 - t), 1.0f, 1e-5f) << int(e) << " at " << t;
}

TEST_F(TweenTest, OutBackOvershootsTheEndOnTheWay)
{
    obj->SetPosition({0, 0, 0});
    Tweens::MoveX(obj, 10, 1)->SetEase(Ease::OutBack);
    float highest = 0;
    // Sixteen steps of 1/16 add up to exactly 1, so the last one finishes the tween. Halfway the
    // curve is already at about 1.088, or x = 10.88, above the bound of 10.5.
    for (int i = 0; i < 16; ++i) {
        Run(1, 1.0f / 16);
        highest = std::max(highest, obj->position().x);
    }
    EXPECT_GT(highest, 10.5f);
    EXPECT_EQ(obj->position().x, 10.0f);
}

// ---- loops ----

struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    float at;        // seconds played
    float expected;  // x of a 0 -> 10, 1 s linear move
    int steps;       // OnStepComplete calls by then
    bool completed;
};

class TweenLoops : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, ValueAndCallbacks)
{
    const LoopCase& c = GetParam();
    obj->SetPosition({0, 0, 0});
    int steps = 0, completes = 0;
    auto t = Tweens::MoveX(obj, 10, 1);
    t->SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] {
        ++completes;
    });
    // The times are multiples of a quarter second, so the conversion loses nothing: 2.5 seconds
    // are 10 frames.
    int frames = int(c.at * 4);
    Run(frames, 0.25f);
    EXPECT_NEAR(obj->position().x, c.expected, 1e-4f);
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(completes, c.completed ? 1 : 0);
    // A tween with loops left stays active, and one that has played them all has ended.
    EXPECT_EQ(t->IsActive(), !c.completed);
}

// IncrementalThirdLoop has 2 loops behind it worth 20 and is halfway through the third, hence 25.
// YoyoComingBack is a quarter into the way back, 10 - 2.5 = 7.5. A count of -1 repeats without end
// and 0 plays once. An even number of Yoyo loops ends at the start, an odd one at the end.
INSTANTIATE_TEST_SUITE_P(Kinds, TweenLoops,
                         ::testing::Values(LoopCase{"RestartSecondLoop", 2, LoopType::Restart, 1.25f, 2.5f, 1, false},
                                           LoopCase{"RestartEnds", 2, LoopType::Restart, 2.0f, 10.0f, 2, true},
                                           LoopCase{"YoyoComingBack", 2, LoopType::Yoyo, 1.25f, 7.5f, 1, false},
                                           LoopCase{"YoyoEndsAtStart", 2, LoopType::Yoyo, 2.0f, 0.0f, 2, true},
                                           LoopCase{"YoyoOddCountEndsAtEnd", 3, LoopType::Yoyo, 3.0f, 10.0f, 3, true},
                                           LoopCase{"IncrementalThirdLoop", 3, LoopType::Incremental, 2.5f, 25.0f, 2,
                                                    false},
                                           LoopCase{"IncrementalEnds", 3, LoopType::Incremental, 3.0f, 30.0f, 3, true},
                                           LoopCase{"ForeverRestart", -1, LoopType::Restart, 10.25f, 2.5f, 10, false},
                                           LoopCase{"ForeverYoyo", -1, LoopType::Yoyo, 11.25f, 7.5f, 11, false},
                                           LoopCase{"ZeroMeansOnce", 0, LoopType::Restart, 1.0f, 10.0f, 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, OneHugeFrameLandsOnTheEndAndFiresEveryCallbackInOrder)
{
    obj->SetPosition({0, 0, 0});
    Tweens::MoveX(obj, 10, 1)
        ->SetLoops(3, LoopType::Incremental)
        .OnStart(Note("start"))
        .OnStepComplete([this] { events.push_back("step " + std::to_string(obj->position().x)); })
        .OnComplete(Note("complete"))
        .OnKill(Note("kill"));
    // One frame of 100 seconds spans three loops of one second. The position is written at each
    // loop's end before its callback runs, so the steps see 10, 20 and 30 rather than the final 30
    // three times.
    Run(1, 100);
    EXPECT_EQ(obj->position().x, 30.0f);
    EXPECT_EQ(events, (Strings{"start", "step 10.000000", "step 20.000000", "step 30.000000", "complete", "kill"}));
}

TEST_F(TweenTest, ZeroDurationCompletesOnTheFirstUpdate)
{
    obj->SetPosition({0, 0, 0});
    auto t = Tweens::MoveX(obj, 4, 0);
    t->OnComplete(Note("done"));
    // Neither duration nor frame has any length here, so progress cannot be had by dividing one by
    // the other.
    Run(1, 0);
    EXPECT_EQ(obj->position().x, 4.0f);
    EXPECT_EQ(events, Strings{"done"});
    EXPECT_EQ(Tweens::Count(), 0u);
}

TEST_F(TweenTest, DelayedCallFiresOnceAfterItsDelay)
{
    auto t = Tweens::DelayedCall(1, Note("call"));
    // Three quarters of a second are not enough; the fourth frame reaches exactly 1 and fires.
    Run(3, 0.25f);
    EXPECT_TRUE(events.empty());
    Run(1, 0.25f);
    EXPECT_EQ(events, Strings{"call"});
    Run(8, 0.25f);
    EXPECT_EQ(events, Strings{"call"});
    EXPECT_FALSE(t->IsActive());
}

TEST_F(TweenTest, ChainedOneSecondCallsKeepTimeAtSixtyFramesASecond)
{
    // Sixty frames of 1/60 s sum to just under 1 in float: each call must still end on its 60th frame.
    int calls = 0;
    // Each call arms the next one from inside its own callback, so a frame lost at each link would
    // add up. The function refers to itself by reference and must outlive the calls.
    std::function<void()> chain = [&] {
        ++calls;
        Tweens::DelayedCall(1, chain);
    };
    Tweens::DelayedCall(1, chain);
    Run(59, 1 / 60.0f);
    EXPECT_EQ(calls, 0);
    Run(1, 1 / 60.0f);
    EXPECT_EQ(calls, 1);
    // Brings the total to 3600 frames. If each call needed a 61st frame because of rounding, only
    // 59 calls would fit.
    Run(59 * 60, 1 / 60.0f);
    EXPECT_EQ(calls, 60) << "a minute of frames is sixty seconds of calls";
}

// ---- delay and start values ----

TEST_F(TweenTest, StartValuesAreTakenWhenTheDelayEnds)
{
    obj->SetPosition({0, 0, 0});
    auto t = Tweens::MoveX(obj, 10, 1);
    t->SetEase(Ease::Linear).SetDelay(1).OnStart(Note("start"));
    Run(2, 0.25f);
    EXPECT_EQ(obj->position().x, 0.0f);  // waiting does not move it
    // Moved by hand after half of the delay. Had the start been read on creation, the tween would
    // jump back to 0.
    obj->SetPosition({4, 0, 0});
    Run(2, 0.25f);
    EXPECT_EQ(events, Strings{"start"});
    EXPECT_EQ(obj->position().x, 4.0f);
    Run(1, 0.5f);
    // Halfway from 4 to 10 is 7; with a start of 0 it would be 5.
    EXPECT_FLOAT_EQ(obj->position().x, 7.0f);
}

TEST_F(TweenTest, AFrameCrossingTheDelayPlaysTheRemainder)
{
    obj->SetPosition({0, 0, 0});
    Tweens::MoveX(obj, 10, 1)->SetEase(Ease::Linear).SetDelay(0.5f);
    // Half of this frame uses up the delay and the other half plays, which leaves x at 5. Dropping
    // the remainder would leave it at 0.
    Run(1, 1.0f);
    EXPECT_FLOAT_EQ(obj->position().x, 5.0f);
}

TEST_F(TweenTest, MoveXLeavesTheOtherAxesToOtherTweens)
{
    obj->SetPosition({0, 0, 0});
    Tweens::MoveX(obj, 10, 1)->SetEase(Ease::Linear);
    Tweens::MoveY(obj, 20, 1)->SetEase(Ease::Linear);
    // Both tweens write the same position in each frame. If MoveX wrote the whole vector back from
    // its start, it would undo what MoveY had done.
    Run(2, 0.25f);
    EXPECT_FLOAT_EQ(obj->position().x, 5.0f);
    EXPECT_FLOAT_EQ(obj->position().y, 10.0f);
}

TEST_F(TweenTest, WorldMoveOfAChildUsesWorldPosition)
{
    obj->SetPosition({5, 0, 0});
    GameObject* child = GameObject::Create("Child", obj);
    child->SetLocalPosition({1, 0, 0});
    Tweens::Move(child, {0, 0, 0}, 1);
    // The child stands at 6 in the world and is sent to 0; below a parent at 5 that is a local x
    // of -5.
    Run(1, 1);
    EXPECT_NEAR(child->position().x, 0.0f, 1e-5f);
    EXPECT_NEAR(child->localPosition().x, -5.0f, 1e-5f);
}

// ---- ids, finding and killing ----

TEST_F(TweenTest, IdsAreUniqueAndIncreasingAndKillByIdEndsOne)
{
    auto a = Tweens::MoveX(obj, 1, 1);
    auto b = Tweens::Value(0, 1, 1, [](float) {});
    // A sequence draws its id from the same counter as a tween and is included in Count.
    auto s = Tweens::NewSequence();
    s->AppendInterval(5);
    EXPECT_GT(a->id(), 0);
    EXPECT_LT(a->id(), b->id());
    EXPECT_LT(b->id(), s->id());
    EXPECT_EQ(Tweens::Find(b->id()), b);
    EXPECT_EQ(Tweens::Count(), 3u);
    b->OnKill(Note("b killed")).OnComplete(Note("b completed"));
    // A plain kill runs OnKill but not OnComplete. The id is forgotten at once, so the second kill
    // answers false.
    EXPECT_TRUE(Tweens::Kill(b->id()));
    EXPECT_FALSE(Tweens::Kill(b->id()));
    EXPECT_EQ(Tweens::Find(b->id()), nullptr);
    EXPECT_EQ(events, Strings{"b killed"});
    EXPECT_EQ(Tweens::Count(), 2u);
    Run(1, 0.1f);
    EXPECT_EQ(Tweens::Count(), 2u);
}

TEST_F(TweenTest, KillTargetMatchesTheTargetOrTheOwnerObject)
{
    GameObject* other = GameObject::Create("Other");
    auto move = Tweens::MoveX(obj, 1, 1);
    auto fade = Tweens::Fade(image, 0, 1);
    auto value = Tweens::Value(0, 1, 1, [](float) {});
    value->SetTarget(obj);
    auto elsewhere = Tweens::MoveX(other, 1, 1);
    // Finds three: the move by its object, the fade because its image sits on that object, and the
    // value tween through SetTarget. The tween on the other object is left alone.
    EXPECT_EQ(Tweens::KillTarget(obj), 3);
    EXPECT_FALSE(move->IsActive());
    EXPECT_FALSE(fade->IsActive());
    EXPECT_FALSE(value->IsActive());
    EXPECT_TRUE(elsewhere->IsActive());
    EXPECT_EQ(Tweens::KillTarget(obj), 0);
}

TEST_F(TweenTest, KillTargetByComponentLeavesTheObjectsOtherTweens)
{
    auto move = Tweens::MoveX(obj, 1, 1);
    image->color.a = 1;
    auto fade = Tweens::Fade(image, 0, 1);
    fade->OnComplete(Note("faded"));
    // Given a component, only tweens on that component match, not those on its object. The
    // argument true brings the tween to its end value and fires OnComplete before it goes.
    EXPECT_EQ(Tweens::KillTarget(image, true), 1);
    EXPECT_EQ(image->color.a, 0.0f);  // completed on the way out
    EXPECT_EQ(events, Strings{"faded"});
    EXPECT_TRUE(move->IsActive());
}

TEST_F(TweenTest, KillAllCountsAndCanComplete)
{
    obj->SetPosition({0, 0, 0});
    Tweens::MoveX(obj, 3, 1)->OnComplete(Note("a"));
    Tweens::DelayedCall(5, Note("b"));
    // Completing also fires the delayed call, 5 seconds early, and the callbacks come in the order
    // in which the tweens were made.
    EXPECT_EQ(Tweens::KillAll(true), 2);
    EXPECT_EQ(events, (Strings{"a", "b"}));
    EXPECT_EQ(obj->position().x, 3.0f);
    EXPECT_EQ(Tweens::Count(), 0u);
    EXPECT_EQ(Tweens::KillAll(), 0);
}

// ---- callbacks changing the facility ----

TEST_F(TweenTest, KillingFromCallbacksIsSafe)
{
    auto victim = Tweens::Value(0, 1, 10, [](float) {});
    auto selfKiller = Tweens::Value(0, 1, 10, [](float) {});
    // Runs in the middle of an update and ends two tweens, itself and one whose turn is already
    // over. The loop in Update must therefore bear entries ending beneath it.
    selfKiller->OnUpdate([&] {
        selfKiller->Kill();
        victim->Kill();
    });
    auto late = Tweens::Value(0, 1, 10, [this](float) { events.push_back("late updated"); });
    // Ends a third tween that still waits for its turn in this update. Its setter would record an
    // event, so the empty record proves that it was skipped.
    selfKiller->OnKill([&] { late->Kill(); });
    Run(1, 0.1f);
    EXPECT_FALSE(selfKiller->IsActive());
    EXPECT_FALSE(victim->IsActive());
    EXPECT_FALSE(late->IsActive());
    EXPECT_TRUE(events.empty());  // killed before its turn in the same update
    EXPECT_EQ(Tweens::Count(), 0u);
    // Drops the callback that refers to locals; setters must accept a tween that has already
    // ended.
    selfKiller->OnUpdate(nullptr);
}

TEST_F(TweenTest, KillAllFromOnCompleteAndClearFromOnUpdateAreSafe)
{
    Tweens::Value(0, 1, 5, [](float) {});
    // Zero duration makes this one complete in the first update, between its two neighbours. It no
    // longer counts as alive while its own OnComplete runs, so KillAll answers 2 and not 3.
    Tweens::MoveX(obj, 1, 0)->OnComplete([] { EXPECT_EQ(Tweens::KillAll(), 2); });
    Tweens::Value(0, 1, 5, [](float) {});
    Run(2, 0.1f);
    EXPECT_EQ(Tweens::Count(), 0u);

    // Empties the whole facility while it is being walked. The tween made next is due in the same
    // update, and its setter must not run any more.
    Tweens::Value(0, 1, 5, [](float) {})->OnUpdate([] { Tweens::Clear(); });
    Tweens::Value(0, 1, 5, [this](float) { events.push_back("after clear"); });
    Run(2, 0.1f);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Tweens::Count(), 0u);
}

TEST_F(TweenTest, TweensMadeInCallbacksStartOnTheNextUpdate)
{
    obj->SetPosition({0, 0, 0});
    TweenPtr second;
    // Fires in the first update and makes a tween there. That tween must not receive the half
    // second of the current frame, so x is still 0 after it and 4 after the next.
    Tweens::DelayedCall(0, [&] {
        second = Tweens::MoveX(obj, 8, 1);
        second->SetEase(Ease::Linear);
    });
    Run(1, 0.5f);
    ASSERT_TRUE(second);
    EXPECT_EQ(obj->position().x, 0.0f);
    EXPECT_EQ(Tweens::Count(), 1u);
    Run(1, 0.5f);
    EXPECT_FLOAT_EQ(obj->position().x, 4.0f);
}

TEST_F(TweenTest, ACallbackThatThrowsIsLoggedAndTheTweenGoesOn)
{
    std::vector<std::string> logged;
    Log::SetEcho(false);
    int sub = Log::Subscribe([&](const std::string& c, const std::string&, LogType type) {
        if (type == LogType::Exception) logged.push_back(c);
    });
    auto t = Tweens::Value(0, 1, 1, [](float) {});
    t->OnUpdate([] { throw std::runtime_error("boom"); }).OnComplete(Note("done"));
    // Two frames call the throwing OnUpdate twice, hence two log entries, each naming the callback
    // and the message. The exception must not end the tween, which still completes on the second
    // frame.
    Run(2, 0.5f);
    Log::Unsubscribe(sub);
    Log::SetEcho(true);
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_NE(logged[0].find("Tween.OnUpdate"), std::string::npos);
    EXPECT_NE(logged[0].find("boom"), std::string::npos);
    EXPECT_EQ(events, Strings{"done"});
}

// ---- control ----

TEST_F(TweenTest, PausePlayRewindRestart)
{
    obj->SetPosition({0, 0, 0});
    auto t = Tweens::MoveX(obj, 8, 1);
    t->SetEase(Ease::Linear);
    Run(1, 0.25f);
    t->Pause();
    EXPECT_FALSE(t->IsPlaying());
    // A full second passes while paused, and none of it may be made up after Play.
    Run(4, 0.25f);
    EXPECT_FLOAT_EQ(obj->position().x, 2.0f);
    t->Play();
    Run(1, 0.25f);
    EXPECT_FLOAT_EQ(obj->position().x, 4.0f);

    // Puts the start value back and leaves the tween paused but alive, so time passes without
    // effect until Play.
    t->Rewind();
    EXPECT_EQ(obj->position().x, 0.0f);
    EXPECT_FALSE(t->IsPlaying());
    EXPECT_TRUE(t->IsActive());
    Run(2, 0.25f);
    EXPECT_EQ(obj->position().x, 0.0f);
    t->Play();
    Run(1, 0.25f);
    EXPECT_FLOAT_EQ(obj->position().x, 2.0f);

    // Changes the delay of a tween that is already under way; it takes effect with the Restart.
    // Two frames are spent waiting, and the third plays a quarter of the way to 8.
    t->SetDelay(0.5f);
    t->Restart();  // back to the start, waits its delay again
    EXPECT_EQ(obj->position().x, 0.0f);
    Run(2, 0.25f);
    EXPECT_EQ(obj->position().x, 0.0f);
    Run(1, 0.25f);
    EXPECT_FLOAT_EQ(obj->position().x, 2.0f);
}

TEST_F(TweenTest, PauseAllAndPlayAllCountWhatChanged)
{
    auto a = Tweens::Value(0, 1, 1, [](float) {});
    auto b = Tweens::Value(0, 1, 1, [](float) {});
    b->Pause();
    // Counts only what changes state: b was paused already, so PauseAll answers 1, while PlayAll
    // wakes both.
    EXPECT_EQ(Tweens::PauseAll(), 1);
    EXPECT_EQ(Tweens::PlayAll(), 2);
    EXPECT_TRUE(a->IsPlaying());
    EXPECT_TRUE(b->IsPlaying());
}

TEST_F(TweenTest, CompleteJumpsToTheEndOnceEvenDuringTheDelay)
{
    obj->SetPosition({1, 0, 0});
    auto t = Tweens::MoveX(obj, 8, 1);
    // The delay has not run when Complete is called, so the start of 1 must be read at that
    // moment. Each loop adds 8 - 1 = 7, and two of them end at 1 + 14 = 15.
    t->SetDelay(3).SetLoops(2, LoopType::Incremental).OnComplete(Note("complete")).OnKill(Note("kill"));
    t->Complete();
    EXPECT_EQ(obj->position().x, 15.0f);
    EXPECT_EQ(events, (Strings{"complete", "kill"}));
    // An ended tween ignores both calls, so the two events are not repeated.
    t->Complete();
    t->Kill(true);
    EXPECT_EQ(events.size(), 2u);
}

struct EndlessCompleteCase {
    LoopType type;
    float played, expected;
};

class TweenEndlessComplete : public TweenTest, public ::testing::WithParamInterface<EndlessCompleteCase> {};

// An endless tween has no last loop to jump to, so completing it finishes the loop it is in.
TEST_P(TweenEndlessComplete, EndsAtTheEndOfTheCurrentLoop)
{
    obj->SetPosition({0, 0, 0});
    auto t = Tweens::MoveX(obj, 10, 1);
    t->SetLoops(-1, GetParam().type).OnComplete(Note("complete"));
    Run(int(GetParam().played * 4), 0.25f);
    t->Complete();
    EXPECT_EQ(obj->position().x, GetParam().expected);
    EXPECT_EQ(events, Strings{"complete"});
    EXPECT_FALSE(t->IsActive());
}

// After 1.5 seconds the second loop is running, which ends at 0 for Yoyo; after 2.5 seconds the
// third one ends at 10, or at 30 when the loops add up.
INSTANTIATE_TEST_SUITE_P(Loops, TweenEndlessComplete,
                         ::testing::Values(EndlessCompleteCase{LoopType::Restart, 1.5f, 10},
                                           EndlessCompleteCase{LoopType::Yoyo, 1.5f, 0},
                                           EndlessCompleteCase{LoopType::Yoyo, 2.5f, 10},
                                           EndlessCompleteCase{LoopType::Incremental, 2.5f, 30}));

TEST_F(TweenTest, TimeScaleIndependentTweensUseRealTime)
{
    obj->SetPosition({0, 0, 0});
    Tweens::MoveX(obj, 4, 1)->SetEase(Ease::Linear);
    float real = 0;
    // SetUpdate(true) makes this tween follow real time; the one above follows scaled time.
    Tweens::Value(0, 4, 1, [&](float v) { real = v; })->SetEase(Ease::Linear).SetUpdate(true);
    // With a scale of 0 the first step gives the scaled tween nothing and the real one half a
    // second. At a scale of 0.5 the next step gives them 0.25 and 0.5 seconds, hence x = 1 and the
    // finished value 4.
    Time::SetTimeScale(0);
    Engine::Step(0.5f);
    EXPECT_EQ(obj->position().x, 0.0f);
    EXPECT_FLOAT_EQ(real, 2.0f);
    Time::SetTimeScale(0.5f);
    Engine::Step(0.5f);
    EXPECT_FLOAT_EQ(obj->position().x, 1.0f);
    EXPECT_EQ(real, 4.0f);
    // The scale is global, so it is set back for later tests. The checks above do not leave the
    // test when they fail, so this line is reached.
    Time::SetTimeScale(1);
}

TEST_F(TweenTest, ANullTargetAnswersAnEndedTweenThatCanStillBeChained)
{
    Log::SetEcho(false);
    // The cast picks the overload, as a bare nullptr would fit several. The answer is an ended
    // tween rather than a null pointer, so callers can chain setters without a check; it is never
    // counted and its callbacks stay silent.
    auto t = Tweens::Fade(static_cast<Image*>(nullptr), 0, 1);
    Log::SetEcho(true);
    ASSERT_TRUE(t);
    t->SetEase(Ease::InQuad).OnComplete(Note("never"));
    EXPECT_FALSE(t->IsActive());
    EXPECT_GT(t->id(), 0);
    EXPECT_EQ(Tweens::Count(), 0u);
    Run(2, 1);
    EXPECT_TRUE(events.empty());
}

// ---- sequences ----

TEST_F(TweenTest, SequencePlacesAppendJoinInsertIntervalAndCallbacks)
{
    obj->SetPosition({0, 0, 0});
    GameObject* b = GameObject::Create("B");
    b->SetPosition({0, 0, 0});
    auto seq = Tweens::NewSequence();
    float seqTime = 0;
    // Builds a callback that adds the time at which it fires. It holds seqTime by reference and
    // reads it then, but copies the label, which is gone by that time.
    auto at = [&](const std::string& what) {
        return [&, what] { events.push_back(what + "@" + std::to_string(seqTime)); };
    };
    // Append and AppendInterval continue at the end of the timeline, Join starts together with the
    // tween appended last, and Insert takes an absolute time. The order of the calls therefore
    // matters for the first two kinds, and the duration is the latest end, 2.5.
    seq->Append(Linear(Tweens::MoveX(obj, 4, 1)))          // 0 .. 1
        .Join(Linear(Tweens::MoveY(obj, 2, 0.5f)))         // 0 .. 0.5
        .AppendInterval(0.5f)                              // 1 .. 1.5
        .AppendCallback(at("after interval"))              // 1.5
        .Append(Linear(Tweens::MoveX(obj, 0, 1)))          // 1.5 .. 2.5
        .Insert(0.25f, Linear(Tweens::MoveX(b, 3, 0.5f)))  // 0.25 .. 0.75
        .InsertCallback(0, at("start"))
        .InsertCallback(2, at("two"));
    seq->OnComplete(at("complete"));
    EXPECT_EQ(seq->Duration(), 2.5f);
    EXPECT_EQ(Tweens::Count(), 1u);  // the children belong to the sequence

    std::vector<float> xs, ys, bxs;
    for (int i = 0; i < 10; ++i) {
        // Set before the step to the time at which the frame ends, so a callback due at 0 is
        // recorded with 0.25, the end of the frame that fired it.
        seqTime = (i + 1) * 0.25f;
        Run(1, 0.25f);
        xs.push_back(obj->position().x);
        ys.push_back(obj->position().y);
        bxs.push_back(b->position().x);
    }
    // x climbs to 4 within a second, rests for the interval and returns; the lists show that
    // neither the joined nor the inserted tween moves outside its own span.
    EXPECT_EQ(xs, (std::vector<float>{1, 2, 3, 4, 4, 4, 3, 2, 1, 0}));
    EXPECT_EQ(ys, (std::vector<float>{1, 2, 2, 2, 2, 2, 2, 2, 2, 2}));
    EXPECT_EQ(bxs, (std::vector<float>{0, 1.5f, 3, 3, 3, 3, 3, 3, 3, 3}));
    EXPECT_EQ(events, (Strings{"start@0.250000", "after interval@1.500000", "two@2.000000", "complete@2.500000"}));
    EXPECT_FALSE(seq->IsActive());
}

TEST_F(TweenTest, SequenceCallbackAtZeroFiresOnTheFirstUpdateAndAHugeFrameRunsAllInOrder)
{
    obj->SetPosition({0, 0, 0});
    auto seq = Tweens::NewSequence();
    auto first = Tweens::MoveX(obj, 5, 1);
    first->OnComplete(Note("first done"));
    seq->AppendCallback(Note("zero"))
        .Append(first)
        .AppendCallback(Note("one"))
        .Append(Tweens::MoveX(obj, 9, 1))
        .AppendCallback(Note("two"));
    seq->OnComplete(Note("complete")).OnKill(Note("kill"));
    // A step of no length is enough for a callback placed at 0, while the tween behind it stays
    // where it is.
    Run(1, 0);
    EXPECT_EQ(events, Strings{"zero"});
    // One frame covers the rest of the timeline. At second 1 the first child ends and the callback
    // "one" is due; the child's OnComplete must come first.
    Run(1, 50);
    EXPECT_EQ(obj->position().x, 9.0f);
    EXPECT_EQ(events, (Strings{"zero", "first done", "one", "two", "complete", "kill"}));
}

TEST_F(TweenTest, SequenceChildrenTakeStartValuesWhenTheyStart)
{
    obj->SetPosition({0, 0, 0});
    auto seq = Tweens::NewSequence();
    auto second = Tweens::MoveX(obj, 1, 1);
    // The child is relative, and its start is not known when the sequence is built. It is read
    // when the child's turn comes, so it runs from 4 to 5 and not from 0 to 1.
    second->SetRelative().SetEase(Ease::Linear);
    seq->Append(Tweens::MoveX(obj, 4, 1)).Append(second);
    Run(4, 0.25f);
    EXPECT_EQ(obj->position().x, 4.0f);
    Run(2, 0.25f);
    EXPECT_FLOAT_EQ(obj->position().x, 4.5f);
    Run(2, 0.25f);
    EXPECT_EQ(obj->position().x, 5.0f);
}

TEST_F(TweenTest, SequenceRestartLoopsReplayChildrenAndCallbacksOncePerLoop)
{
    obj->SetPosition({0, 0, 0});
    int ticks = 0, steps = 0;
    auto seq = Tweens::NewSequence();
    seq->Append(Linear(Tweens::MoveX(obj, 4, 1))).Append(Linear(Tweens::MoveY(obj, 2, 1))).InsertCallback(0.5f, [&] {
        ++ticks;
    });
    seq->SetLoops(3, LoopType::Restart).OnStepComplete([&] { ++steps; });
    // 1.75 seconds: the first child is done, the second is three quarters along, and the callback
    // at 0.5 has fired once.
    Run(7, 0.25f);
    EXPECT_EQ(obj->position().x, 4.0f);
    EXPECT_FLOAT_EQ(obj->position().y, 1.5f);
    EXPECT_EQ(ticks, 1);
    Run(2, 0.25f);  // the second loop starts from the first child's start, every child rewound
    EXPECT_FLOAT_EQ(obj->position().x, 1.0f);
    EXPECT_EQ(obj->position().y, 0.0f);
    EXPECT_EQ(ticks, 1);
    // Reaches 0.5 seconds into the second loop, where the callback is due again.
    Run(1, 0.25f);
    EXPECT_EQ(ticks, 2);
    // Brings the total to 6 seconds, the end of three loops of 2 seconds, with one tick and one
    // step for each.
    Run(14, 0.25f);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(obj->position().x, 4.0f);
    EXPECT_FALSE(seq->IsActive());
}

TEST_F(TweenTest, SequenceYoyoPlaysBackwards)
{
    obj->SetPosition({0, 0, 0});
    auto seq = Tweens::NewSequence();
    seq->Append(Linear(Tweens::MoveX(obj, 4, 1))).Append(Linear(Tweens::MoveY(obj, 2, 1)));
    seq->SetLoops(2, LoopType::Yoyo);
    Run(10, 0.25f);  // 2.5 s: half way back through the second child
    EXPECT_FLOAT_EQ(obj->position().x, 4.0f);
    EXPECT_FLOAT_EQ(obj->position().y, 1.0f);
    // 3.5 seconds: y is back at its start, and x is halfway home through the first child.
    Run(4, 0.25f);
    EXPECT_FLOAT_EQ(obj->position().x, 2.0f);
    EXPECT_EQ(obj->position().y, 0.0f);
    Run(2, 0.25f);
    EXPECT_EQ(obj->position().x, 0.0f);
    EXPECT_FALSE(seq->IsActive());
}

TEST_F(TweenTest, RestartingASequenceRewindsItsChildrenAndReplaysItsCallbacks)
{
    obj->SetPosition({0, 0, 0});
    auto inner = Tweens::NewSequence();
    inner->Append(Linear(Tweens::MoveY(obj, 2, 1))).AppendCallback(Note("inner end"));
    auto seq = Tweens::NewSequence();
    seq->Append(Linear(Tweens::MoveX(obj, 4, 1))).AppendCallback(Note("half")).Append(inner);
    // 1.5 seconds: "half" has fired, and the nested sequence is midway, with its own callback
    // still to come.
    Run(6, 0.25f);
    EXPECT_EQ(obj->position().x, 4.0f);
    EXPECT_FLOAT_EQ(obj->position().y, 1.0f);
    // Rewinds through the nested sequence as well, otherwise y would stay at 1.
    seq->Restart();
    EXPECT_EQ(obj->position().x, 0.0f);
    EXPECT_EQ(obj->position().y, 0.0f);
    // The full 2 seconds play again, so "half" is recorded a second time and "inner end" for the
    // first time.
    Run(8, 0.25f);
    EXPECT_EQ(obj->position().y, 2.0f);
    EXPECT_EQ(events, (Strings{"half", "half", "inner end"}));
}

TEST_F(TweenTest, SequenceEaseShapesItsWholeTimeline)
{
    float v = 0;
    auto seq = Tweens::NewSequence();
    seq->Append(Linear(Tweens::Value(0, 1, 1, [&](float x) { v = x; })));
    // The ease bends the sequence's clock, not the child's values: at 0.5 seconds InQuad puts the
    // timeline at 0.25, and the linear child reports just that.
    seq->SetEase(Ease::InQuad);
    Run(1, 0.5f);
    EXPECT_FLOAT_EQ(v, 0.25f);
}

TEST_F(TweenTest, KillingASequenceKillsItsChildren)
{
    auto child = Tweens::MoveX(obj, 4, 1);
    child->OnKill(Note("child killed"));
    auto seq = Tweens::NewSequence();
    seq->Append(child).OnKill(Note("sequence killed"));
    // Once appended, a child belongs to the sequence and can no longer be found by its id.
    EXPECT_EQ(Tweens::Find(child->id()), nullptr);
    Run(1, 0.25f);
    // Only the sequence is counted, and the child's OnKill comes before the sequence's own.
    EXPECT_EQ(Tweens::KillAll(), 1);
    EXPECT_FALSE(child->IsActive());
    EXPECT_EQ(events, (Strings{"child killed", "sequence killed"}));
}

TEST_F(TweenTest, AStartedSequenceOrTweenIsNotRearranged)
{
    Log::SetEcho(false);
    auto seq = Tweens::NewSequence();
    seq->AppendInterval(1);
    auto playing = Tweens::MoveX(obj, 4, 1);
    Run(1, 0.25f);
    // The sequence has already played a quarter second, so the addition is refused and its
    // duration stays 1.
    seq->Append(Tweens::MoveX(obj, 1, 1));
    EXPECT_EQ(seq->Duration(), 1.0f);
    auto other = Tweens::NewSequence();
    // Three additions that must be refused: a tween already playing on its own, the sequence
    // itself, and null. Each call still answers the sequence, so the chain goes on.
    other->Append(playing).Append(other).Append(nullptr);
    Log::SetEcho(true);
    EXPECT_EQ(other->Duration(), 0.0f);
    EXPECT_TRUE(playing->IsActive());
    // Together with the first frame this makes one second, so the refused tween finishes in its
    // own time.
    Run(3, 0.25f);
    EXPECT_FALSE(playing->IsActive());  // went on playing on its own
}

// ---- destroyed objects ----

TEST_F(TweenTest, ADestroyedObjectsTweensAndItsDescendantsTweensEnd)
{
    GameObject* child = GameObject::Create("Child", obj);
    Image* childImage = child->AddComponent<Image>();
    GameObject* other = GameObject::Create("Other");
    auto a = Tweens::MoveX(obj, 4, 1);
    auto b = Tweens::Fade(childImage, 0, 1);
    auto c = Tweens::Scale(other, 2, 1);
    auto d = Tweens::Value(0, 1, 1, [](float) {});
    d->SetTarget(obj);
    a->OnComplete(Note("a complete")).OnKill(Note("a killed"));
    b->OnKill(Note("b killed"));
    Run(1, 0.25f);
    GameObject::Destroy(obj);
    // The engine step carries out the destruction. The tweens on the object, on its child and on
    // the target set by hand are killed, not completed, so "a complete" is missing from the
    // record.
    Engine::Step(0.25f);
    EXPECT_FALSE(a->IsActive());
    EXPECT_FALSE(b->IsActive());
    EXPECT_TRUE(c->IsActive());
    EXPECT_FALSE(d->IsActive());
    EXPECT_EQ(events, (Strings{"a killed", "b killed"}));
    // The tween on the other object must have gone on undisturbed to its end.
    Run(8, 0.25f);
    EXPECT_EQ(other->localScale().x, 2.0f);
}

TEST_F(TweenTest, ADestroyedObjectLeavesTheRestOfItsSequence)
{
    GameObject* doomed = GameObject::Create("Doomed");
    GameObject* other = GameObject::Create("Other");
    other->SetPosition({0, 0, 0});
    auto seq = Tweens::NewSequence();
    // Both children run side by side, so one can lose its object while the other is under way. The
    // callback at second 1 shows that the timeline keeps its length.
    seq->Append(Tweens::MoveX(doomed, 4, 1)).Join(Tweens::MoveX(other, 4, 1)).AppendCallback(Note("end"));
    Run(1, 0.25f);
    GameObject::Destroy(doomed);
    Engine::Step(0.25f);
    EXPECT_TRUE(seq->IsActive());
    Run(4, 0.25f);
    EXPECT_EQ(other->position().x, 4.0f);
    EXPECT_EQ(events, Strings{"end"});
}

TEST_F(TweenTest, ADestroyedComponentsTweenEnds)
{
    auto fade = Tweens::Fade(text, 0, 1);
    auto move = Tweens::MoveX(obj, 4, 1);
    // Only the component goes, not its object. The fade ends with it, while the move on the same
    // object stays active.
    GameObject::Destroy(text);
    Engine::Step(0.25f);
    EXPECT_FALSE(fade->IsActive());
    EXPECT_TRUE(move->IsActive());
    // Runs 2 more seconds, past the planned end of both tweens, with the text already gone.
    Engine::StepFrames(8, 0.25f);
}

}  // namespace
