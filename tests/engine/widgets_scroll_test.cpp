#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ScrollRect.h"
#include "support/EngineRoot.h"

using namespace engine;

namespace {

constexpr float Frame = 1 / 60.f;
constexpr float ViewSize = 400;

// A 400 x 400 view at the origin with a vertical list hanging from its top edge. The view sits
// under a scaled root so that pointer travel in world units differs from content units.
class WidgetsScroll : public EngineRoot {
protected:
    void SetUp() override
    {
        EngineRoot::SetUp();
        top_ = GameObject::CreateUI("Root", nullptr, {1000, 1000});
        top_->SetLocalScale(0.5f);  // one world unit is two content units
        view_ = GameObject::CreateUI("View", top_, {ViewSize, ViewSize});
        content_ = GameObject::CreateUI("Content", view_, {ViewSize, 1200});
        content_->rect().anchorMin = content_->rect().anchorMax = {0.5f, 1};
        content_->rect().pivot = {0.5f, 1};
        scroll_ = view_->AddComponent<ScrollRect>();
        scroll_->content = content_;
        scroll_->onValueChanged.AddListener("Test.OnScroll", [this](Vec2 p) { values_.push_back(p); });
    }
    // World position of a point given in the view's own units.
    Vec2 World(Vec2 local) const { return view_->LocalToWorld().Apply(local); }
    PointerEvent Pointer(Vec2 local, Vec2 previous) const
    {
        PointerEvent e;
        e.position = World(local);
        e.delta = e.position - World(previous);
        e.dragging = true;
        return e;
    }
    // Drags from the view's centre by `travel` (view units) over `frames` frames, then holds
    // still for `holdFrames` frames before letting go.
    void Drag(Vec2 travel, int frames, int holdFrames = 0)
    {
        Vec2 at{};
        scroll_->OnBeginDrag(Pointer(at, at));
        for (int i = 1; i <= frames; ++i) {
            Vec2 next = travel * (static_cast<float>(i) / frames);
            scroll_->OnDrag(Pointer(next, at));
            at = next;
            Engine::Step(Frame);
        }
        Engine::StepFrames(holdFrames, Frame);
        scroll_->OnEndDrag(Pointer(at, at));
    }
    float Y() const { return content_->localPosition().y; }

    GameObject* top_ = nullptr;
    GameObject* view_ = nullptr;
    GameObject* content_ = nullptr;
    ScrollRect* scroll_ = nullptr;
    std::vector<Vec2> values_;
};

float Rubber(float over)
{
    return (1 - 1 / (std::fabs(over) * 0.55f / ViewSize + 1)) * ViewSize * (over < 0 ? -1 : 1);
}

TEST_F(WidgetsScroll, NormalizedPositionRunsFromTopToBottom)
{
    EXPECT_FLOAT_EQ(scroll_->normalizedPosition().y, 1);
    scroll_->SetNormalizedPosition({0.5f, 0});
    EXPECT_NEAR(Y(), 800, 1e-3);
    EXPECT_FLOAT_EQ(content_->localPosition().x, 0) << "horizontal is off";
    EXPECT_NEAR(scroll_->normalizedPosition().y, 0, 1e-5);
    scroll_->SetNormalizedPosition({0, 0.25f});
    EXPECT_NEAR(Y(), 600, 1e-3);
    ASSERT_EQ(values_.size(), 2u);
    EXPECT_NEAR(values_[1].y, 0.25f, 1e-5);
}

TEST_F(WidgetsScroll, ElasticDragPastTheTopIsRubberBandedAndSpringsBack)
{
    scroll_->inertia = false;
    Drag({0, -100}, 5, 10);  // pull the list down past its top
    EXPECT_NEAR(Y(), -Rubber(100), 0.01f);
    EXPECT_GT(Y(), -100);
    EXPECT_FALSE(values_.empty());

    float previous = Y();
    int frames = 0;
    while (Y() < -0.5f && frames < 120) {
        Engine::Step(Frame);
        EXPECT_GE(Y(), previous) << "moves back towards the edge only";
        EXPECT_LE(Y(), 0.001f) << "never overshoots";
        previous = Y();
        ++frames;
    }
    // Smooth damping over elasticity (0.1 s) gets within half a unit in a few tenths of a second.
    EXPECT_LT(frames, 40);
    EXPECT_GT(frames, 6);
    Engine::StepFrames(120, Frame);
    EXPECT_NEAR(Y(), 0, 0.01f);
    EXPECT_NEAR(scroll_->normalizedPosition().y, 1, 1e-4);
}

TEST_F(WidgetsScroll, ClampedStaysInsideTheContent)
{
    scroll_->movementType = ScrollRect::MovementType::Clamped;
    Drag({0, -100}, 3);
    EXPECT_NEAR(Y(), 0, 1e-3);
    Drag({0, 5000}, 3);
    EXPECT_NEAR(Y(), 800, 1e-3);
    Engine::StepFrames(60, Frame);  // any fling stops at the edge
    EXPECT_NEAR(Y(), 800, 1e-3);
}

TEST_F(WidgetsScroll, InertiaCarriesOnAndDecaysByTheDecelerationRate)
{
    content_->SetSize({ViewSize, 20000});
    Drag({0, 300}, 15);  // 20 units a frame: about 1200 units/s
    float v0 = scroll_->velocity().y;
    EXPECT_GT(v0, 600);
    float released = Y();
    Engine::Step(Frame);
    EXPECT_GT(Y(), released) << "keeps moving after release";

    float v1 = scroll_->velocity().y;
    Engine::StepFrames(60, Frame);
    EXPECT_NEAR(scroll_->velocity().y / v1, scroll_->decelerationRate, 0.01f);

    Engine::StepFrames(600, Frame);
    EXPECT_EQ(scroll_->velocity().y, 0) << "stops below one unit a second";
    float rest = Y();
    Engine::StepFrames(10, Frame);
    EXPECT_EQ(Y(), rest);
    EXPECT_FLOAT_EQ(content_->localPosition().x, 0);
}

TEST_F(WidgetsScroll, PointerDownStopsAFling)
{
    content_->SetSize({ViewSize, 20000});
    Drag({0, 300}, 15);
    ASSERT_GT(scroll_->velocity().y, 0);
    scroll_->OnPointerDown(Pointer({}, {}));
    EXPECT_EQ(scroll_->velocity(), Vec2{});
    float y = Y();
    Engine::StepFrames(5, Frame);
    EXPECT_EQ(Y(), y);
}

TEST_F(WidgetsScroll, HorizontalAxisFollowsTheWorldToLocalScale)
{
    scroll_->horizontal = true;
    scroll_->vertical = false;
    scroll_->movementType = ScrollRect::MovementType::Unrestricted;
    scroll_->inertia = false;
    Vec2 at{};
    scroll_->OnBeginDrag(Pointer(at, at));
    PointerEvent e;
    e.position = World({}) + Vec2{10, 10};  // ten world units right and up
    scroll_->OnDrag(e);
    EXPECT_NEAR(content_->localPosition().x, 20, 1e-3) << "two content units per world unit";
    EXPECT_FLOAT_EQ(Y(), 0);
}

}  // namespace
