#include <gtest/gtest.h>

#include <thread>

#include "ads/GameConfigManager.h"
#include "config/Lang.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/LabelPress.h"
#include "engine/Preferences.h"
#include "engine/Scene.h"
#include "engine/Slider.h"
#include "engine/Toggle.h"
#include "progression/HomeScene.h"
#include "scene/Scenes.h"
#include "support/FrontendFixture.h"
#include "support/SystemLanguage.h"
#include "ui/BubbleManager.h"

using namespace engine;

namespace {

// The launcher scene as the application opens it.
class Launcher : public FrontendTest {
protected:
    // The texts checked here are the Chinese ones, as a Chinese system shows them.
    testsupport::SystemLanguage chinese_ = testsupport::SystemLanguage::Chinese();
    void SetUp() override
    {
        FrontendTest::SetUp();
        scene::RegisterAll();
        ASSERT_TRUE(SceneSystem::LoadScene("HomeScene"));
        SkipConfigFetch();
        Engine::Step(1 / 60.f);
        home_ = GameObject::Find("HomeScene")->GetComponent<HomeScene>();
        ASSERT_NE(home_, nullptr);
    }
    // The configuration loader has its own tests; here it must not go to the network.
    static void SkipConfigFetch() { GameConfigManager::Instance()->isInit = true; }
    void Consent(bool on) { home_->PrivacyPolicy->SetIsOn(on); }
    // Taps the middle of the object at `path` through the raycast; false when there is none.
    static bool Tap(const std::string& path)
    {
        GameObject* o = GameObject::Find(path);
        if (!o) return false;
        InputSystem::Tap({o->position().x, o->position().y});
        Engine::Step(1 / 60.f);
        return true;
    }
    // Taps play through the raycast, as a player (or the Enter key) would.
    bool TapPlay() { return LabelPress::Press("HomeScene.PerformTransition"); }
    std::string ToastText() const
    {
        auto* b = tovrel::BubbleManager::Instance();
        return b && b->tipsText->gameObject()->activeSelf() ? b->tipsText->text : "";
    }
    HomeScene* home_ = nullptr;
};

TEST_F(Launcher, StartsTheBackgroundLoadHeldBackAtFirstActive)
{
    EXPECT_EQ(Application::targetFrameRate, 60);
    Engine::Step(1 / 60.f);
    ASSERT_NE(home_->_scene, nullptr);
    EXPECT_FALSE(home_->_scene->allowSceneActivation);
    Engine::StepFrames(30);
    EXPECT_FLOAT_EQ(home_->_scene->progress(), 0.9f);
    EXPECT_FALSE(home_->_scene->isDone());
    EXPECT_EQ(SceneSystem::ActiveScene()->name(), "HomeScene");
    EXPECT_FALSE(home_->Progress->activeSelf());
    EXPECT_TRUE(home_->Play->activeSelf());
}

TEST_F(Launcher, PlayWithoutConsentOnlyShowsTheTip)
{
    Consent(false);
    ASSERT_TRUE(TapPlay());
    Engine::Step(1 / 60.f);
    EXPECT_EQ(ToastText(), "请同意隐私政策");
    Engine::StepFrames(300);
    EXPECT_EQ(SceneSystem::ActiveScene()->name(), "HomeScene");
    EXPECT_TRUE(home_->Play->activeSelf());
    EXPECT_FALSE(home_->Progress->activeSelf());
    EXPECT_FALSE(home_->_scene->allowSceneActivation);
}

TEST_F(Launcher, PlayWithConsentFillsTheBarThenActivatesTheMainScene)
{
    Consent(true);
    ASSERT_TRUE(TapPlay());
    EXPECT_FALSE(home_->Play->activeSelf());
    EXPECT_TRUE(home_->Progress->activeSelf());
    Slider* bar = home_->slider;
    // While loading, the bar follows the load's progress.
    Engine::Step(1 / 60.f);
    EXPECT_FLOAT_EQ(bar->value(), home_->_scene->progress());
    Engine::StepFrames(3);  // the load holds at 0.9 now
    ASSERT_FLOAT_EQ(home_->_scene->progress(), 0.9f);
    // Then the bar grows by the frame time until it is full; only then the scene activates.
    int frames = 0;
    while (bar->value() < 1 && frames < 200) {
        float before = bar->value();
        EXPECT_EQ(SceneSystem::ActiveScene()->name(), "HomeScene");
        Engine::Step(1 / 60.f);
        ++frames;
        if (bar->value() < 1) EXPECT_NEAR(bar->value() - before, 1 / 60.f, 1e-4f);
    }
    EXPECT_FLOAT_EQ(bar->value(), 1.0f);
    EXPECT_GT(frames, 5);
    EXPECT_EQ(ToastText(), "");
    Engine::StepFrames(2);
    EXPECT_EQ(SceneSystem::ActiveScene()->name(), "OneSceneOnly");
    Engine::Step(1 / 60.f);
    EXPECT_NE(GameObject::Find("MainCanvas"), nullptr);
    EXPECT_EQ(GameObject::Find("HomeCanvas"), nullptr);
    // The toast survives the scene change and still works.
    ASSERT_NE(tovrel::BubbleManager::Instance(), nullptr);
    tovrel::BubbleManager::Instance()->ShowNoEnoughMoney();
    EXPECT_EQ(ToastText(), "金币不足");
}

TEST_F(Launcher, PlayInTheVeryFirstFrameWaitsForTheLoad)
{
    Engine::Reset();
    scene::RegisterAll();
    ASSERT_TRUE(SceneSystem::LoadScene("HomeScene"));
    SkipConfigFetch();
    auto* home = GameObject::Find("HomeScene")->GetComponent<HomeScene>();
    home->PrivacyPolicy->SetIsOnWithoutNotify(true);
    home->PerformTransition();  // before Start: no load yet
    Engine::StepFrames(30);
    EXPECT_EQ(SceneSystem::ActiveScene()->name(), "OneSceneOnly");
}

// The answer of one launch is the switch of the next: given once, it is not asked again; taken
// back, it is asked again. The switch is tapped as a player taps it.
TEST_F(Launcher, TheConsentIsRememberedForTheNextLaunch)
{
    struct Case {
        int taps;  // on the first launch, from off
        bool nextLaunch;
    };
    const Case cases[] = {{0, false}, {1, true}, {2, false}};
    for (const Case& c : cases) {
        Preferences::DeleteAll();
        ASSERT_TRUE(SceneSystem::LoadScene("HomeScene"));
        Engine::Step(1 / 60.f);
        auto* first = GameObject::Find("HomeScene")->GetComponent<HomeScene>();
        ASSERT_FALSE(first->PrivacyPolicy->isOn()) << "a fresh install asks";
        for (int i = 0; i < c.taps; ++i) ASSERT_TRUE(Tap("HomeCanvas/PrivacyRow/PrivacyPolicy"));

        ASSERT_TRUE(SceneSystem::LoadScene("HomeScene"));
        Engine::Step(1 / 60.f);
        auto* next = GameObject::Find("HomeScene")->GetComponent<HomeScene>();
        EXPECT_EQ(next->PrivacyPolicy->isOn(), c.nextLaunch) << c.taps << " taps";
        // With the consent kept, play goes on at once, without the tip.
        if (c.nextLaunch) {
            ASSERT_TRUE(TapPlay());
            EXPECT_EQ(ToastText(), "");
            EXPECT_TRUE(next->Progress->activeSelf());
        }
    }
}

TEST_F(Launcher, PolicyLinkOpensThePrivacyPage)
{
    ASSERT_TRUE(LabelPress::Press("HomeScene.OpenPrivacyPolicy"));
    ASSERT_FALSE(Application::OpenedUrls().empty());
    EXPECT_EQ(Application::OpenedUrls().back(), home_->privacyPolicyUrl);
    EXPECT_NE(home_->privacyPolicyUrl.find("privacy"), std::string::npos);
}

// A link no browser takes is said on the toast, whether the opener refuses it at once or the
// browser launcher gives up later from its own thread.
TEST_F(Launcher, ALinkThatCannotBeOpenedIsSaidOnTheToast)
{
    const std::string said = TovrelGames::i18n::Lang::Instance().translate("LinkNotOpened");
    ASSERT_NE(said, "LinkNotOpened");
    struct Case {
        const char* what;
        bool openerStarts;  // the opener starts; the failure is reported afterwards
    };
    for (Case c : {Case{"refused at once", false}, Case{"given up later", true}}) {
        SCOPED_TRACE(c.what);
        Application::SetUrlOpener([&](const std::string& url) {
            if (c.openerStarts) std::thread([url] { Application::ReportUrlFailure(url); }).join();
            return c.openerStarts;
        });
        tovrel::BubbleManager::Instance()->tipsText->gameObject()->SetActive(false);
        ASSERT_TRUE(LabelPress::Press("HomeScene.OpenPrivacyPolicy"));
        if (c.openerStarts) {
            EXPECT_EQ(ToastText(), "");  // said on the main thread, at the next frame
            Engine::Step(1 / 60.f);
        }
        EXPECT_EQ(ToastText(), said);
        EXPECT_EQ(Application::OpenedUrls().back(), home_->privacyPolicyUrl);
    }
    Application::SetUrlOpener(nullptr);
    // A link that opens says nothing.
    Engine::StepFrames(400);
    ASSERT_TRUE(LabelPress::Press("HomeScene.OpenPrivacyPolicy"));
    Engine::Step(1 / 60.f);
    EXPECT_EQ(ToastText(), "");
}

TEST_F(Launcher, KeyShortcutsOnlyPressButtonsThatAreOnScreen)
{
    EXPECT_FALSE(LabelPress::Press("PlayGameController.OnUndoClick"));
    Consent(true);
    ASSERT_TRUE(TapPlay());
    EXPECT_FALSE(TapPlay());  // the play button is hidden now
    scene::InstallKeyBindings();
    for (const auto& b : KeyBindings::All()) EXPECT_NE(KeyBindings::LabelFor(b.key), nullptr) << b.key;
    ASSERT_NE(KeyBindings::LabelFor("return"), nullptr);  // key names match whatever their case
    EXPECT_EQ(KeyBindings::LabelFor("F12"), nullptr);
}

}  // namespace
