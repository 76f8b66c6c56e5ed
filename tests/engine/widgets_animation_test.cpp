/*
 * Steps a skeleton player and a state-driven animator through simulated frames and checks where
 * clip time, loops and callbacks end up. The skeleton tests read the component's own counters and
 * gather its completion callback in locals. The animator tests read a shared log instead: each
 * state's callback appends its name and normalized time to the fixture, so the order of entries
 * shows the order of transitions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "support/EngineRoot.h"

using namespace engine;

namespace {

constexpr float Frame = 0.1f;

class WidgetsAnimation : public EngineRoot {};

TEST_F(WidgetsAnimation, SkeletonCountsLoopsThenHoldsTheLastFrame)
{
    auto* skeleton = GameObject::Create("Fox")->AddComponent<SkeletonAnimation>();
    skeleton->clips = {{"idle", 1}, {"win", 0.5f}};
    std::vector<std::string> completed;
    skeleton->onComplete = [&](const std::string& name) { completed.push_back(name); };

    EXPECT_FALSE(skeleton->SetAnimation("dance", 1));
    EXPECT_EQ(skeleton->currentAnimation(), "");
    EXPECT_EQ(skeleton->AnimationNames(), (std::vector<std::string>{"idle", "win"}));

    ASSERT_TRUE(skeleton->SetAnimation("win", 2));
    Engine::StepFrames(6, Frame);  // 0.6 s: first loop done
    EXPECT_EQ(skeleton->loopsLeft(), 1);
    EXPECT_FALSE(skeleton->isComplete());
    // 0.6 s less one 0.5 s loop leaves 0.1 s; the tolerance absorbs rounding from summing the
    // frames.
    EXPECT_NEAR(skeleton->clipTime(), 0.1f, 1e-4);

    // Two loops end at 1.0 s, so this run passes the end by a whole frame and rounding can't
    // decide the result.
    Engine::StepFrames(5, Frame);  // 1.1 s
    EXPECT_TRUE(skeleton->isComplete());
    EXPECT_TRUE(skeleton->atLastFrame());
    EXPECT_EQ(skeleton->loopsLeft(), 0);
    EXPECT_FLOAT_EQ(skeleton->clipTime(), 0.5f);
    // Further frames must neither move the held time nor report completion again.
    Engine::StepFrames(10, Frame);
    EXPECT_FLOAT_EQ(skeleton->clipTime(), 0.5f);
    EXPECT_EQ(completed, (std::vector<std::string>{"win"}));

    // A new animation starts over.
    ASSERT_TRUE(skeleton->SetAnimation("idle", -1));
    EXPECT_FALSE(skeleton->isComplete());
    // Ten seconds over a 1 s clip: a count of -1 keeps wrapping and never completes.
    Engine::StepFrames(100, Frame);
    EXPECT_FALSE(skeleton->isComplete());
    EXPECT_LT(skeleton->clipTime(), 1.0f);
    EXPECT_EQ(completed.size(), 1u);
}

TEST_F(WidgetsAnimation, SkeletonLongFrameAndTimeScale)
{
    auto* skeleton = GameObject::Create("Fox")->AddComponent<SkeletonAnimation>();
    skeleton->clips = {{"run", 0.25f}, {"empty", 0}};
    skeleton->timeScale = 2;
    int completions = 0;
    skeleton->onComplete = [&](const std::string&) { ++completions; };

    skeleton->SetAnimation("run", 3);
    // One step has to consume both loops: 0.25 s at double speed is 0.5 s, exactly two 0.25 s
    // clips.
    Engine::Step(0.25f);  // half a second of clip time: two loops
    EXPECT_EQ(skeleton->loopsLeft(), 1);
    Engine::Step(10);  // far past the end: completes once
    EXPECT_TRUE(skeleton->isComplete());
    EXPECT_EQ(completions, 1);

    // A clip without length completes at once instead of spinning.
    skeleton->SetAnimation("empty", 5);
    // Five loops were requested, yet the count rises by just one.
    Engine::Step(Frame);
    EXPECT_TRUE(skeleton->isComplete());
    EXPECT_EQ(completions, 2);
}

class WidgetsAnimator : public WidgetsAnimation {
protected:
    Animator* Make()
    {
        obj_ = GameObject::Create("Chest");
        // States are filled in inside the callback because the default state's pose is expected as
        // soon as Make returns. The lambdas capture the fixture, so they must not run after it is
        // gone.
        return obj_->AddComponentWith<Animator>([this](Animator& a) {
            a.defaultState = "Idle";
            a.states["Idle"] = {0, false, [this](GameObject&, float t) { poses_.push_back({"Idle", t}); }, ""};
            a.states["Open"] = {0.5f, false, [this](GameObject&, float t) { poses_.push_back({"Open", t}); }, "Idle"};
            a.states["Shake"] = {0.4f, true, [this](GameObject&, float t) { poses_.push_back({"Shake", t}); }, ""};
            a.states["Hold"] = {0.2f, false, [this](GameObject&, float t) { poses_.push_back({"Hold", t}); }, ""};
        });
    }
    GameObject* obj_ = nullptr;
    // The float is the fraction of the state played, 0 to 1, not seconds.
    std::vector<std::pair<std::string, float>> poses_;
};

TEST_F(WidgetsAnimator, EntersDefaultStateAndChainsToNext)
{
    Animator* animator = Make();
    EXPECT_EQ(animator->currentState(), "Idle");
    ASSERT_EQ(poses_.size(), 1u);
    EXPECT_EQ(poses_[0], (std::pair<std::string, float>{"Idle", 0}));

    poses_.clear();
    animator->SetTrigger("Open");
    // The trigger switches state at once, before any step, and logs pose 0.
    EXPECT_EQ(animator->currentState(), "Open");
    Engine::StepFrames(2, 0.1f);
    EXPECT_NEAR(animator->normalizedTime(), 0.4f, 1e-4);
    Engine::StepFrames(3, 0.1f);  // reaches the end: pose 1, then the next state
    EXPECT_EQ(animator->currentState(), "Idle");
    ASSERT_GE(poses_.size(), 3u);
    EXPECT_EQ(poses_[0], (std::pair<std::string, float>{"Open", 0}));
    EXPECT_EQ(poses_[poses_.size() - 2], (std::pair<std::string, float>{"Open", 1}));
    EXPECT_EQ(poses_.back(), (std::pair<std::string, float>{"Idle", 0}));
}

TEST_F(WidgetsAnimator, LoopsWrapAndEndsHold)
{
    Animator* animator = Make();
    animator->Play("Shake");
    Engine::StepFrames(5, 0.1f);  // 0.5 s into a 0.4 s loop
    EXPECT_EQ(animator->currentState(), "Shake");
    // 0.5 s wraps to 0.1 s, and 0.1 / 0.4 is 0.25.
    EXPECT_NEAR(poses_.back().second, 0.25f, 1e-4);

    animator->Play("Hold");
    Engine::StepFrames(5, 0.1f);
    EXPECT_EQ(animator->currentState(), "Hold");
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 1);
    EXPECT_FLOAT_EQ(poses_.back().second, 1);

    animator->SetTrigger("Nope");  // unknown: stays
    animator->Play("Nope");
    EXPECT_EQ(animator->currentState(), "Hold");

    animator->SetBool("open", true);
    EXPECT_TRUE(animator->GetBool("open"));
    EXPECT_FALSE(animator->GetBool("missing"));
}

}  // namespace
