// The walk of the interface that drawing and the raycast share measures each object on the way
// down; what it measures must be what each object answers on its own.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/UiWalk.h"

using namespace engine;

namespace {

// A tree of objects with and without rects, stretched and pivoted at random.
void Grow(GameObject* parent, std::mt19937& rng, int depth)
{
    std::uniform_real_distribution<float> unit(0, 1), offset(-300, 300), scale(0.5f, 2);
    for (int i = 0; i < 3; ++i) {
        GameObject* child = GameObject::Create("n", parent);
        child->SetLocalPosition({offset(rng), offset(rng), 0});
        child->SetLocalScale({scale(rng), scale(rng), 1});
        child->SetLocalRotation(offset(rng) / 10);
        if (i != 1) {  // the middle child has no rect: its children measure from nothing
            RectTransform& r = child->rect();
            float lo = unit(rng), hi = unit(rng);
            r.anchorMin = {std::min(lo, hi), unit(rng) / 2};
            r.anchorMax = {std::max(lo, hi), 0.5f + unit(rng) / 2};
            r.pivot = {unit(rng), unit(rng)};
            r.sizeDelta = {offset(rng), offset(rng)};
        }
        if (depth > 0) Grow(child, rng, depth - 1);
    }
}

TEST(UiWalk, MeasuresEveryObjectAsItMeasuresItself)
{
    std::mt19937 rng(7);
    GameObject* root = GameObject::Create("root");
    root->rect().sizeDelta = {1080, 1920};
    Grow(root, rng, 3);
    int visited = 0;
    WalkUi([&](const UiNode& n) {
        ++visited;
        const Rect own = n.obj->LocalRect(), walked = n.LocalRect();
        EXPECT_EQ(walked.x, own.x);
        EXPECT_EQ(walked.y, own.y);
        EXPECT_EQ(walked.w, own.w);
        EXPECT_EQ(walked.h, own.h);
        const Affine m = n.obj->LocalToWorld();
        EXPECT_EQ(n.localToWorld.tx, m.tx);
        EXPECT_EQ(n.localToWorld.ty, m.ty);
        EXPECT_EQ(n.localToWorld.a, m.a);
        EXPECT_EQ(n.localToWorld.d, m.d);
        return true;
    });
    EXPECT_EQ(visited, 1 + 3 + 9 + 27 + 81);
    Engine::Reset();
}

}  // namespace
