#include <gtest/gtest.h>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "scene/Builders.h"
#include "support/FrontendFixture.h"
#include "support/SystemLanguage.h"
#include "ui/BubbleManager.h"

using namespace engine;
using tovrel::BubbleManager;

namespace {

class Toast : public FrontendTest {
protected:
    // The texts checked here are the Chinese ones, as a Chinese system shows them.
    testsupport::SystemLanguage chinese_ = testsupport::SystemLanguage::Chinese();
    void SetUp() override
    {
        FrontendTest::SetUp();
        scene::BuildToastHost();
        bubble_ = BubbleManager::Instance();
        ASSERT_NE(bubble_, nullptr);
    }
    bool Showing() const { return bubble_->tipsText->gameObject()->activeSelf() && bubble_->tipsBG->enabled(); }
    float Y() const { return bubble_->tipsBG->gameObject()->localPosition().y; }
    BubbleManager* bubble_ = nullptr;
};

TEST_F(Toast, HiddenUntilShownThenRisesFadesAndHides)
{
    EXPECT_FALSE(Showing());
    EXPECT_EQ(bubble_->gameObject()->size().x, 0.8f * 1080);
    EXPECT_EQ(bubble_->gameObject()->size().y, 0.05f * 1920);
    bubble_->ShowTips("请同意隐私政策");
    EXPECT_TRUE(Showing());
    EXPECT_EQ(bubble_->tipsText->text, "请同意隐私政策");
    EXPECT_FLOAT_EQ(Y(), -(1920 / 5));
    Engine::StepFrames(60);  // 1 s: rising, still opaque
    EXPECT_GT(Y(), -(1920 / 5));
    EXPECT_LT(Y(), 1920 / 4);
    EXPECT_FLOAT_EQ(bubble_->fade->alpha, 1.0f);
    Engine::StepFrames(45);  // 1.75 s: fading
    EXPECT_LT(bubble_->fade->alpha, 0.8f);
    EXPECT_TRUE(Showing());
    Engine::StepFrames(20);  // past 2 s
    EXPECT_FALSE(Showing());
    EXPECT_FLOAT_EQ(Y(), 1920 / 4);
}

TEST_F(Toast, ASecondToastRestartsTheRiseWithItsText)
{
    bubble_->ShowTips("first");
    Engine::StepFrames(90);
    bubble_->ShowNoEnoughMoney();
    EXPECT_EQ(bubble_->tipsText->text, "金币不足");
    EXPECT_FLOAT_EQ(Y(), -(1920 / 5));
    EXPECT_FLOAT_EQ(bubble_->fade->alpha, 1.0f);
    Engine::StepFrames(60);  // the first one's end would have hidden it by now
    EXPECT_TRUE(Showing());
    Engine::StepFrames(65);
    EXPECT_FALSE(Showing());
}

// A board set-up cancels every tween, the toast's rise with it: the toast goes instead of
// standing frozen over the board.
TEST_F(Toast, ARiseCancelledFromOutsideEndsTheToast)
{
    bubble_->ShowTips("first");
    Engine::StepFrames(30);
    engine::Tweens::KillAll();
    Engine::StepFrames(1);
    EXPECT_FALSE(Showing());
    bubble_->ShowTips("second");
    Engine::StepFrames(1);
    EXPECT_TRUE(Showing()) << "the next toast shows as always";
}

TEST_F(Toast, SurvivesSceneLoadsAndTheNewestComponentWins)
{
    SceneSystem::Register("Empty", [] { GameObject::CreateUI("Screen", nullptr); });
    SceneSystem::LoadScene("Empty");
    Engine::Step(1 / 60.f);
    EXPECT_EQ(BubbleManager::Instance(), bubble_);
    EXPECT_EQ(scene::BuildToastHost(), bubble_->gameObject()->Root());  // built once

    GameObject* other = GameObject::CreateUI("OtherToast", nullptr);
    auto* newer = other->AddComponent<BubbleManager>();
    EXPECT_EQ(BubbleManager::Instance(), newer);
    Engine::Step(1 / 60.f);  // the earlier toast object is destroyed at the end of the frame
    EXPECT_EQ(GameObject::Find("BubbleCanvas/Bubble"), nullptr);
    newer->ShowTips("no strip wired: nothing happens");
    EXPECT_EQ(BubbleManager::Instance(), newer);
}

}  // namespace
