#include <gtest/gtest.h>

#include <vector>

#include "common/EngineFixture.h"
#include "engine/Canvas.h"
#include "ui/WindowHelp.h"

namespace {

class WindowHelpTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        window_ = engine::GameObject::CreateUI("Window", nullptr);
        group_ = window_->AddComponent<engine::CanvasGroup>();
    }
    engine::GameObject* window_ = nullptr;
    engine::CanvasGroup* group_ = nullptr;
};

TEST(WindowHelpDate, LocalTimeWithoutSeconds)
{
    // The tests run in Asia/Shanghai (UTC+8).
    struct Case {
        int64_t ms;
        const char* text;
    };
    for (auto c : std::vector<Case>{{0, "1/1/1970 08:00"},
                                    {59999, "1/1/1970 08:00"},
                                    {60000, "1/1/1970 08:01"},
                                    {1700000000000LL, "11/15/2023 06:13"},
                                    {-1500, "1/1/1970 07:59"}})
        EXPECT_EQ(WindowHelp::GetDate(c.ms), c.text) << c.ms;
    EXPECT_FALSE(WindowHelp::GetDate(INT64_MAX).empty());
}

TEST_F(WindowHelpTest, CloseWindowHidesAndRestoresScale)
{
    int actions = 0;
    WindowHelp::CloseWindow(window_, nullptr);
    engine::Engine::StepFrames(6);  // 0.1 s
    EXPECT_TRUE(window_->activeSelf());
    EXPECT_FLOAT_EQ(group_->alpha, 0.0f);
    engine::Engine::StepFrames(8);
    EXPECT_FALSE(window_->activeSelf());
    EXPECT_FLOAT_EQ(window_->localScale().x, 1.0f);

    window_->SetActive(true);
    WindowHelp::CloseWindow(window_, [&] { ++actions; });
    engine::Engine::StepFrames(20);
    EXPECT_EQ(actions, 1);
    EXPECT_FALSE(window_->activeSelf());
}

TEST_F(WindowHelpTest, OpenWindowPopsInAndWinsOverARunningClose)
{
    window_->SetActive(false);
    group_->alpha = 0;
    WindowHelp::OpenWindow(window_);
    EXPECT_TRUE(window_->activeSelf());
    EXPECT_FLOAT_EQ(window_->localScale().x, 0.0f);
    engine::Engine::StepFrames(14);
    EXPECT_FLOAT_EQ(window_->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(group_->alpha, 1.0f);

    WindowHelp::CloseWindow(window_);
    engine::Engine::StepFrames(3);
    WindowHelp::OpenWindow(window_);
    engine::Engine::StepFrames(20);
    EXPECT_TRUE(window_->activeSelf());
    EXPECT_FLOAT_EQ(window_->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(group_->alpha, 1.0f);
}

TEST(WindowHelpTypes, FullNameFirstThenShortName)
{
    TypeRegistry::Clear();
    EXPECT_EQ(WindowHelp::GetClassByName("RobPanel"), nullptr);
    TypeRegistry::Register<engine::CanvasGroup>("TR::Rob::RobPanel");
    TypeRegistry::Register<engine::CanvasGroup>("Other::RobPanel");
    TypeRegistry::Register<engine::CanvasGroup>("RobPanel.Inner");
    EXPECT_EQ(WindowHelp::GetClassByName("Other::RobPanel")->fullName, "Other::RobPanel");
    EXPECT_EQ(WindowHelp::GetClassByName("RobPanel")->fullName, "TR::Rob::RobPanel");
    EXPECT_EQ(WindowHelp::GetClassByName("Inner")->fullName, "RobPanel.Inner");
    EXPECT_EQ(WindowHelp::GetClassByName("Rob"), nullptr);
    EXPECT_EQ(WindowHelp::GetClassByName(""), nullptr);
    TypeRegistry::Clear();
}

}  // namespace
