/*
 * Steps the engine frame by frame through a pass of the loading screen and counts which screen it
 * reveals. ShowLoading starts the pass for a target, the bar fills over about a second, and at the
 * end the screen hides and the hook for that target runs once. The fixture builds the screen under
 * its own canvas and takes the controller from the static instance.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/LoadingController.h"
#include "core/RoundFixture.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "scene/RoundBuilders.h"

namespace {

using Target = LoadingController::SwitchScene;

// The loading screen as the scene builds it, with the home and level hooks counted.
class LoadingScreenTest : public RoundFixture {
protected:
    void SetUp() override
    {
        RoundFixture::SetUp();
        engine::GameObject* canvas = engine::GameObject::CreateUI("Canvas", nullptr, {1080, 1920});
        canvas->AddComponent<engine::Canvas>();
        scene::BuildLoadingScreen(canvas);
        loading_ = LoadingController::instance;
        // A fatal failure here keeps the test bodies from running with a null controller.
        ASSERT_NE(loading_, nullptr);
        game_->showHome = [this] { ++homeShown_; };
        loading_->showLevelScreen = [this] { ++levelShown_; };
    }

    static void Frames(int n)
    {
        for (int i = 0; i < n; ++i) engine::Engine::Step(1 / 60.f);
    }

    LoadingController* loading_ = nullptr;
    int homeShown_ = 0, levelShown_ = 0;
};

TEST_F(LoadingScreenTest, BuiltHiddenThenAOneSecondPassRevealsTheTarget)
{
    EXPECT_FALSE(loading_->IsShowing());
    loading_->ShowLoading(Target::Home);
    EXPECT_TRUE(loading_->IsShowing());
    EXPECT_EQ(loading_->gameObject()->localPosition(), (engine::Vec3{0, 0, 0}));
    // 31 frames are about 0.52 s, so the bar is near half; 62 frames are 1.03 s, just past the
    // end.
    Frames(31);
    EXPECT_TRUE(loading_->IsShowing());
    EXPECT_NEAR(loading_->SliderBar->fillAmount, 0.5f, 0.03f);
    EXPECT_EQ(homeShown_, 0);
    Frames(31);
    EXPECT_FALSE(loading_->IsShowing());
    // Hiding moves the screen far off rather than leaving it at the origin.
    EXPECT_EQ(loading_->gameObject()->localPosition(), (engine::Vec3{10000, 10000, 0}));
    EXPECT_EQ(loading_->Percent->text, "100%");
    EXPECT_EQ(homeShown_, 1);
    EXPECT_EQ(levelShown_, 0);
}

TEST_F(LoadingScreenTest, LevelTargetRevealsTheLevelScreen)
{
    loading_->ShowLoading(Target::Level);
    Frames(62);
    EXPECT_EQ(levelShown_, 1);
    EXPECT_EQ(homeShown_, 0);
    EXPECT_FALSE(loading_->IsShowing());
}

TEST_F(LoadingScreenTest, RemovingTheScreenMidPassEndsThePass)
{
    loading_->ShowLoading(Target::Home);
    Frames(10);
    // Without the removal the remaining 60 frames would finish the pass and call the hook.
    // loading_ is not used from here on, because its object is gone.
    engine::GameObject::Destroy(loading_->gameObject());
    Frames(60);
    EXPECT_EQ(homeShown_, 0);
    EXPECT_EQ(LoadingController::instance, nullptr);
}

TEST_F(LoadingScreenTest, ProgressShowsOnBarAndText)
{
    // Both values are exact halves, 12.5 and 37.5, and round to the even neighbour, 12 and 38.
    loading_->OnValueChange(0.125f);
    EXPECT_EQ(loading_->Percent->text, "12%");
    loading_->OnValueChange(0.375f);
    EXPECT_EQ(loading_->Percent->text, "38%");
    EXPECT_FLOAT_EQ(loading_->SliderBar->fillAmount, 0.375f);
}

}  // namespace
