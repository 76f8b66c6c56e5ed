/*
 * Runs three small scene components in a real engine: one sets how a canvas matches the screen,
 * one shows the frame rate, and one keeps its object through a scene load.
 */
#include <gtest/gtest.h>

#include "common/CanvasFix.h"
#include "common/DontDestoryObj.h"
#include "common/EngineFixture.h"
#include "common/FpsDisplay.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Text.h"

namespace {

class SceneComponentsTest : public EngineFixture {
protected:
    void TearDown() override
    {
        // The screen size is engine-wide state, so it is put back after the canvas cases change
        // it.
        engine::Screen::SetSize(1080, 1920);
        EngineFixture::TearDown();
    }
};

TEST_F(SceneComponentsTest, CanvasFixMatchesByScreenShape)
{
    struct Case {
        int w, h;
        float match;
    };
    // The switch lies at a height to width ratio of 1.35: 1350/1000 still gives 0.5, while
    // 1349/1000 gives 1.
    for (auto c : {Case{1080, 1920, 0.5f}, Case{1536, 2048, 1.0f}, Case{1000, 1350, 0.5f}, Case{1000, 1349, 1.0f},
                   Case{1920, 1080, 1.0f}}) {
        engine::Screen::SetSize(c.w, c.h);
        engine::GameObject* obj = engine::GameObject::CreateUI("Canvas", nullptr);
        // Starts at 0.25, which is neither expected result, so a match shows that CanvasFix wrote
        // the value.
        auto* canvas = obj->AddComponentWith<engine::Canvas>([](engine::Canvas& cv) { cv.matchWidthOrHeight = 0.25f; });
        // The scaler is set in the callback because the fix is expected at once, with no Step
        // before the check.
        obj->AddComponentWith<CanvasFix>([&](CanvasFix& f) { f.canvasScaler = canvas; });
        EXPECT_FLOAT_EQ(canvas->matchWidthOrHeight, c.match) << c.w << "x" << c.h;
    }
}

TEST_F(SceneComponentsTest, FpsDisplayShowsTheRateEachInterval)
{
    engine::GameObject* obj = engine::GameObject::CreateUI("Fps", nullptr);
    auto* text = obj->AddComponent<engine::Text>();
    auto* fps = obj->AddComponent<FpsDisplay>();
    // Frames of 1/8 s: starts at 0.125 s; the interval passes at frame 6 (0.75 s) with 6 frames.
    engine::Engine::StepFrames(5, 0.125f);
    EXPECT_EQ(text->text, "");
    engine::Engine::Step(0.125f);
    // 6 frames over 0.75 - 0.125 = 0.625 s make 9.6; the label drops the fraction.
    EXPECT_EQ(text->text, "FPS：9");
    EXPECT_FLOAT_EQ(fps->fps, 9.6f);
    EXPECT_EQ(fps->frames, 0);
    EXPECT_DOUBLE_EQ(fps->lastInterval, 0.75);
}

TEST_F(SceneComponentsTest, DontDestoryObjKeepsItsObject)
{
    engine::SceneSystem::Register("Next", [] {});
    engine::GameObject* keep = engine::GameObject::Create("Keep");
    keep->AddComponent<DontDestoryObj>();
    // The control object: its loss shows that the load really clears the old scene.
    engine::GameObject::Create("Lose");
    engine::SceneSystem::LoadScene("Next");
    EXPECT_NE(engine::GameObject::Find("Keep"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("Lose"), nullptr);
}

}  // namespace
