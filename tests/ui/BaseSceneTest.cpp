#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "ui/BaseScene.h"
#include "ui/Popup.h"
#include "ui/PopupRegistry.h"

namespace {

class TestPopup : public Popup {};

// A scene with a canvas and a pop-up host, and two templates that count their builds.
class BaseSceneTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        canvas_ = engine::GameObject::CreateUI("Canvas", nullptr, {1080, 1920});
        canvas_->AddComponent<engine::Canvas>();
        scene_ =
            engine::GameObject::Create("Scene")->AddComponentWith<BaseScene>([&](BaseScene& s) { s.canvas = canvas_; });
        PopupRegistry::Register("Popups/Plain", [this](engine::GameObject* parent) { return Build(parent, false); });
        PopupRegistry::Register("Popups/Animated", [this](engine::GameObject* parent) { return Build(parent, true); });
    }

    Popup* Build(engine::GameObject* parent, bool animated)
    {
        ++builds_;
        engine::GameObject* obj = engine::GameObject::CreateUI("Template", parent, {600, 600});
        if (animated) {
            obj->AddComponentWith<engine::Animator>([](engine::Animator& a) {
                engine::Animator::State close;
                close.length = 0.3f;
                a.states["Close"] = close;
            });
        }
        return obj->AddComponent<TestPopup>();
    }

    Popup* Open(const std::string& name, bool darken = true)
    {
        Popup* opened = nullptr;
        scene_->OpenPopup(
            name, [&](Popup* p) { opened = p; }, darken);
        engine::Engine::Step(1 / 60.f);
        return opened;
    }

    engine::Image* TopPanel() const
    {
        auto p = scene_->currentPanels.back().lock();
        return p ? p->GetComponent<engine::Image>() : nullptr;
    }

    engine::GameObject* canvas_ = nullptr;
    BaseScene* scene_ = nullptr;
    int builds_ = 0;
};

TEST_F(BaseSceneTest, OpenWaitsAFrameAndIgnoresARepeatWhileLoading)
{
    int callbacks = 0;
    Popup* opened = nullptr;
    scene_->OpenPopup(
        "Popups/Plain",
        [&](Popup* p) {
            ++callbacks;
            opened = p;
        },
        true);
    scene_->OpenPopup(
        "Popups/Plain", [&](Popup*) { ++callbacks; }, true);
    EXPECT_EQ(scene_->currPopName, "Popups/Plain");
    EXPECT_EQ(builds_, 0);  // a load takes at least one frame
    engine::Engine::Step(1 / 60.f);
    EXPECT_EQ(builds_, 1);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(scene_->currPopName, "");
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->parentScene, scene_);
    EXPECT_EQ(opened->gameObject()->name(), "Popups/Plain");
    EXPECT_EQ(opened->gameObject()->parent(), canvas_);
    ASSERT_EQ(scene_->currentPopups.size(), 1u);
    EXPECT_EQ(scene_->currentPopups.back().lock().get(), opened->gameObject());

    // Once created, the same name opens again.
    EXPECT_NE(Open("Popups/Plain"), nullptr);
    EXPECT_EQ(builds_, 2);
    EXPECT_EQ(scene_->currentPopups.size(), 2u);
    EXPECT_EQ(scene_->currentPanels.size(), 2u);
}

TEST_F(BaseSceneTest, ClosingWithNothingOpenChangesNothing)
{
    scene_->ClosePopup();
    scene_->CloseCurrentPopup();
    EXPECT_TRUE(scene_->currentPopups.empty());
    EXPECT_TRUE(scene_->currentPanels.empty());
    EXPECT_EQ(canvas_->childCount(), 0u);
}

TEST_F(BaseSceneTest, PanelDarkensWhenAskedAndFadesOutOnClose)
{
    struct Case {
        bool darken;
        float alpha;
    };
    for (auto c : {Case{true, 0.7f}, Case{false, 0.0f}}) {
        Open("Popups/Plain", c.darken);
        engine::Image* panel = TopPanel();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->gameObject()->name(), "Panel");
        EXPECT_EQ(panel->gameObject()->rect().anchorMax.x, 1.0f);
        EXPECT_EQ(panel->color.r, 0.0f);
        engine::Engine::StepFrames(14);
        EXPECT_FLOAT_EQ(panel->color.a, c.alpha) << c.darken;

        auto panelObj = panel->gameObject()->Weak();
        scene_->ClosePopup();
        engine::Engine::StepFrames(6);
        EXPECT_FALSE(panelObj.expired());
        engine::Engine::StepFrames(8);
        EXPECT_TRUE(panelObj.expired());
    }
}

TEST_F(BaseSceneTest, CloseWithoutAnimatorRemovesAtOnce)
{
    Popup* popup = Open("Popups/Plain");
    int closes = 0;
    popup->onClose.AddListener("Test.OnClose", [&] { ++closes; });
    auto obj = popup->gameObject()->Weak();
    scene_->CloseCurrentPopup();
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(scene_->currentPopups.empty());
    EXPECT_TRUE(scene_->currentPanels.empty());
    engine::Engine::Step(1 / 60.f);
    EXPECT_TRUE(obj.expired());
}

TEST_F(BaseSceneTest, CloseWithAnimatorPlaysCloseAndRemovesHalfASecondLater)
{
    Popup* popup = Open("Popups/Animated");
    ASSERT_NE(popup->animator, nullptr);
    auto obj = popup->gameObject()->Weak();
    popup->Close();
    EXPECT_EQ(popup->animator->currentState(), "Close");
    engine::Engine::StepFrames(27);  // 0.45 s
    EXPECT_FALSE(obj.expired());
    engine::Engine::StepFrames(4);
    EXPECT_TRUE(obj.expired());
}

TEST_F(BaseSceneTest, ASecondCloseDuringTheAnimationLeavesThePopupBelow)
{
    Open("Popups/Plain");
    Popup* top = Open("Popups/Animated");
    top->Close();
    top->Close();
    EXPECT_EQ(scene_->currentPopups.size(), 1u);
    EXPECT_EQ(scene_->currentPanels.size(), 1u);
}

TEST_F(BaseSceneTest, AMissingTemplateIsReportedAndDoesNotBlockTheName)
{
    scene_->OpenPopup("Popups/Nope", nullptr, true);
    engine::Engine::Step(1 / 60.f);
    EXPECT_EQ(scene_->currPopName, "");
    EXPECT_TRUE(scene_->currentPanels.empty());
    EXPECT_EQ(canvas_->childCount(), 0u);
}

TEST_F(BaseSceneTest, OnOpenFiresWhenThePopupFirstRuns)
{
    int opens = 0;
    scene_->OpenPopup(
        "Popups/Plain", [&](Popup* p) { p->onOpen.AddListener("Test.OnOpen", [&] { ++opens; }); }, true);
    engine::Engine::Step(1 / 60.f);
    EXPECT_EQ(opens, 0);
    engine::Engine::Step(1 / 60.f);
    EXPECT_EQ(opens, 1);
    engine::Engine::StepFrames(3);
    EXPECT_EQ(opens, 1);
}

}  // namespace
