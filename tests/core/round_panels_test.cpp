/*
 * Runs the pause, settings, exit, lose and loading panels against a real play screen and checks
 * what each button does to the round. Two pause routes exist: OnPauseClick opens the settings
 * pop-up through the host, and OnPauseGameClick shows the pause panel built into the screen. The
 * tests press buttons through their listeners, step frames so that pop-ups can open or close, and
 * then read the round status, the lives, the stored preferences and the top pop-up.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ExitGamePopup.h"
#include "core/InGameSettingsPopup.h"
#include "core/LoadingController.h"
#include "core/LoseGameController.h"
#include "core/PauseGameController.h"
#include "core/PlayGameController.h"
#include "core/PlayScreenControls.h"
#include "core/RoundFixture.h"
#include "core/RoundStore.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Preferences.h"
#include "scene/RoundBuilders.h"
#include "ui/BaseScene.h"

namespace {

using engine::Preferences;

// A bare play screen with the round's panels, the loading screen and the pop-up host.
class RoundPanelsTest : public RoundFixture {
protected:
    // The order follows the dependencies. The canvas exists before the host that points to it, and
    // the play controller has its scene group and controls before the pause panel is built on
    // them. The loading screen is built before LoadingController::instance is used, and the round
    // is shown last.
    void SetUp() override
    {
        RoundFixture::SetUp();
        canvas_ = engine::GameObject::CreateUI("Canvas", nullptr, {1080, 1920});
        canvas_->AddComponent<engine::Canvas>();
        host_ =
            engine::GameObject::Create("Scene")->AddComponentWith<BaseScene>([&](BaseScene& s) { s.canvas = canvas_; });
        match_->BaseScene = host_;
        scene::RegisterRoundPopups();

        engine::GameObject* screen = engine::GameObject::CreateUI("PlayGame", canvas_, {1080, 1920});
        auto* group = screen->AddComponent<engine::CanvasGroup>();
        play_ = screen->AddComponent<PlayGameController>();
        play_->UseScene({.PlayGame = group});
        auto* controls = screen->AddComponent<PlayScreenControls>();
        play_->UseControls(controls);
        game_->PlayGameController = play_;
        pause_ = scene::BuildPausePanel(screen, controls);
        scene::BuildLoadingScreen(canvas_);
        // Stands in for the real level screen: the loading pass calls it when it ends, and the
        // counter lets a test see that this happened exactly once.
        LoadingController::instance->showLevelScreen = [this] { ++levelShown_; };
        play_->ShowPlayGame();
    }

    // Each step is a fixed 1/60 s, so frame counts translate into time: 40 frames are about 0.67 s
    // and 62 frames just over one second.
    static void Frames(int n)
    {
        for (int i = 0; i < n; ++i) engine::Engine::Step(1 / 60.f);
    }
    // Taps the button named `name` under `root`, checking its listener label.
    static void Press(engine::GameObject* root, const std::string& name, const std::string& label)
    {
        // The name may be a path such as "Panel/Resume". A failed assertion leaves this helper but
        // not the calling test, which carries on with its own checks.
        engine::GameObject* obj = root->FindChild(name);
        ASSERT_NE(obj, nullptr) << name;
        auto* button = obj->GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(button->onClick.HasLabel(label)) << name;
        button->Click();
    }
    // Gives null when the pop-up at the path is not a T, so callers assert on the result. The
    // callback writes to a local by reference and so has to run before this function returns,
    // either inside OpenPopup or during the one frame that follows.
    template <class T>
    T* Open(const std::string& path)
    {
        T* opened = nullptr;
        host_->OpenPopup(
            path, [&](Popup* p) { opened = dynamic_cast<T*>(p); }, true);
        Frames(1);
        return opened;
    }
    // The pop-up on top of the host, or null.
    engine::GameObject* TopPopup() const
    {
        // The host holds weak references, so an entry whose object is gone also gives null. The
        // returned pointer keeps nothing alive: ask again after a step that may close the pop-up.
        return host_->currentPopups.empty() ? nullptr : host_->currentPopups.back().lock().get();
    }

    engine::GameObject* canvas_ = nullptr;
    BaseScene* host_ = nullptr;
    PlayGameController* play_ = nullptr;
    engine::GameObject* pause_ = nullptr;
    int levelShown_ = 0;
};

TEST_F(RoundPanelsTest, SettingsPopupSwitchesSoundAndMusic)
{
    auto* settings = Open<InGameSettingsPopup>(InGameSettingsPopup::Path);
    ASSERT_NE(settings, nullptr);
    // The two sound keys are opposites: sound_enabled 0 goes with EFFECT_SOUND 1, and the second
    // tap swaps both back. A change to one key alone would fail here.
    Press(settings->gameObject(), "Sound", "InGameSettingsPopup.OnSoundClick");
    EXPECT_EQ(Preferences::GetInt("sound_enabled"), 0);
    EXPECT_EQ(Preferences::GetInt("EFFECT_SOUND"), 1);
    EXPECT_EQ(settings->soundIcon->sprite, settings->soundOff);
    Press(settings->gameObject(), "Music", "InGameSettingsPopup.OnMusicClick");
    EXPECT_EQ(Preferences::GetInt("music_enabled"), 0);
    Press(settings->gameObject(), "Sound", "InGameSettingsPopup.OnSoundClick");
    EXPECT_EQ(Preferences::GetInt("sound_enabled"), 1);
    EXPECT_EQ(Preferences::GetInt("EFFECT_SOUND"), 0);
}

TEST_F(RoundPanelsTest, PauseButtonThenCancelResumes)
{
    play_->OnPauseClick();
    EXPECT_EQ(play_->CurrentStatus, PlayGameController::GameStatus::Pause);
    Frames(1);
    // TopPopup is tested for null first, so a pop-up that failed to open ends in the assertion
    // below and not in a crash.
    auto* settings = dynamic_cast<InGameSettingsPopup*>(TopPopup() ? TopPopup()->GetComponent<Popup>() : nullptr);
    ASSERT_NE(settings, nullptr);
    Press(settings->gameObject(), "Cancel", "InGameSettingsPopup.OnCancelClick");
    EXPECT_EQ(play_->CurrentStatus, PlayGameController::GameStatus::Normal);
    EXPECT_FALSE(play_->isClickPause());
    EXPECT_EQ(TopPopup(), nullptr);
}

TEST_F(RoundPanelsTest, ExitThroughTheExitPopupCostsALifeAndLeavesTheBoard)
{
    play_->OnPauseClick();
    Frames(1);
    auto* settings = dynamic_cast<InGameSettingsPopup*>(TopPopup()->GetComponent<Popup>());
    ASSERT_NE(settings, nullptr);
    // The settings pop-up does not end the round itself: its Exit button brings up a second
    // pop-up, which needs a frame to open and is the one that charges the life.
    Press(settings->gameObject(), "Exit", "InGameSettingsPopup.OnExitClick");
    Frames(1);
    auto* exit = dynamic_cast<ExitGamePopup*>(TopPopup() ? TopPopup()->GetComponent<Popup>() : nullptr);
    ASSERT_NE(exit, nullptr);
    int lives = match_->GetLives();
    // Without a stored round, the last check would pass even if leaving the board erased nothing.
    roundstore::Write(SavedRound{});  // the round as a pause or a move keeps it
    Press(exit->gameObject(), "Exit", "ExitGamePopup.OnExitClick");
    EXPECT_EQ(match_->GetLives(), lives - 1);
    EXPECT_FALSE(play_->IsShowing);
    EXPECT_EQ(TopPopup(), nullptr);
    // Left on purpose and paid for: the round is not offered back at the next start.
    EXPECT_FALSE(roundstore::Has());
}

TEST_F(RoundPanelsTest, ExitPopupResumeAndCloseGoBackToTheBoard)
{
    for (const char* name : {"Resume", "Close"}) {
        SCOPED_TRACE(name);
        play_->OnPauseClick();  // opens the settings pop-up
        Frames(1);
        // Pausing is needed for the round to have something to resume from. The settings pop-up is
        // then closed through the host, and the exit pop-up is opened directly by its path.
        host_->CloseCurrentPopup();
        auto* exit = Open<ExitGamePopup>(ExitGamePopup::Path);
        ASSERT_NE(exit, nullptr);
        int lives = match_->GetLives();
        // The expected label is built from the button name: "Resume" gives
        // "ExitGamePopup.OnResumeClick".
        Press(exit->gameObject(), name, std::string("ExitGamePopup.On") + name + "Click");
        EXPECT_EQ(play_->CurrentStatus, PlayGameController::GameStatus::Normal);
        EXPECT_EQ(match_->GetLives(), lives);
        EXPECT_TRUE(play_->IsShowing);
        Frames(1);
    }
}

TEST_F(RoundPanelsTest, PausePanelResumes)
{
    // This route shows the panel that is already part of the screen, so no frame has to pass
    // before it can be checked and pressed.
    play_->OnPauseGameClick();
    ASSERT_TRUE(pause_->activeSelf());
    Press(pause_, "Panel/Resume", "PauseGameController.OnResumeClick");
    EXPECT_FALSE(pause_->activeSelf());
    EXPECT_EQ(play_->CurrentStatus, PlayGameController::GameStatus::Normal);
}

// Esc or the phone's back key over whatever paused the round runs its cancel: the round resumes
// and the clock runs again, the board stays, and no life is spent.
TEST_F(RoundPanelsTest, TheBackActionOverAPauseResumesTheRound)
{
    // Connects the scene manager's back action to the pop-up host. The fixture leaves this link
    // out, and OnButtonBackNativeClick needs it to reach a pop-up.
    game_->closeTopPopup = [this] { return host_->BackOnTopPopup(); };
    struct Case {
        const char* name;
        std::function<void()> pause;
    };
    // Every entry must leave the round paused with a different thing on top. The exit pop-up case
    // goes through the settings pop-up, as a player would, and needs a second frame for the second
    // pop-up.
    const std::vector<Case> cases = {
        {"pause panel", [this] { play_->OnPauseGameClick(); }},
        {"in-round settings",
         [this] {
             play_->OnPauseClick();
             Frames(1);
         }},
        {"exit pop-up",
         [this] {
             play_->OnPauseClick();
             Frames(1);
             Press(TopPopup(), "Exit", "InGameSettingsPopup.OnExitClick");
             Frames(1);
             ASSERT_NE(dynamic_cast<ExitGamePopup*>(TopPopup()->GetComponent<Popup>()), nullptr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.pause();
        // Proves that the pause took effect. Otherwise the Normal status checked after the back
        // action could simply be the status from before.
        ASSERT_EQ(play_->CurrentStatus, PlayGameController::GameStatus::Pause);
        const int lives = match_->GetLives();
        game_->OnButtonBackNativeClick();
        Frames(1);
        EXPECT_EQ(play_->CurrentStatus, PlayGameController::GameStatus::Normal);
        EXPECT_FALSE(play_->isClickPause()) << "the pause button pauses again at the next tap";
        EXPECT_EQ(TopPopup(), nullptr);
        EXPECT_FALSE(pause_->activeSelf());
        EXPECT_TRUE(play_->IsShowing);
        EXPECT_EQ(match_->GetLives(), lives);
        Frames(40);  // the closing pop-ups are gone before the next case
    }
}

TEST_F(RoundPanelsTest, PausePanelLeavesForTheLevelScreen)
{
    play_->OnPauseGameClick();
    ASSERT_TRUE(pause_->activeSelf());
    Press(pause_, "Panel/Back", "PauseGameController.OnBackClick");
    EXPECT_FALSE(pause_->activeSelf());
    EXPECT_FALSE(play_->IsShowing);
    // The loading screen is up at once, in the same step that hides the panel and the board. The
    // level screen follows when the pass ends.
    EXPECT_TRUE(LoadingController::instance->IsShowing());
    // Just over one second of frames, enough for the loading pass to finish. A longer pass would
    // need a larger count here.
    Frames(62);
    // The pass ends on the level screen; the play screen the pause panel left stays hidden.
    EXPECT_EQ(levelShown_, 1);
    EXPECT_FALSE(play_->IsShowing);
    EXPECT_FALSE(LoadingController::instance->IsShowing());
}

TEST_F(RoundPanelsTest, PausePanelTipSwitchToggles)
{
    // The setting is stored as the text "TRUE" or "FALSE", not as a number. The panel is not
    // opened first, since Press finds the button by path and calls its listener directly.
    Press(pause_, "Panel/TipRow/TipChecker", "PauseGameController.OnClickTipChecker");
    EXPECT_EQ(Preferences::GetString("TIP_DATA"), "TRUE");  // the first tap on a fresh install turns it on
    Press(pause_, "Panel/TipRow/TipChecker", "PauseGameController.OnClickTipChecker");
    EXPECT_EQ(Preferences::GetString("TIP_DATA"), "FALSE");
}

TEST_F(RoundPanelsTest, LosePanelShowsTheLevelInDigits)
{
    auto* lose = scene::BuildLosePanel(play_->gameObject(), play_)->GetComponent<LoseGameController>();
    ASSERT_NE(lose, nullptr);
    // The digit sprites are replaced by ones named after their own index, so the names of the
    // visible tags can be read back as a number.
    lose->Number.clear();
    for (int d = 0; d <= 9; ++d)
        lose->Number.push_back(std::make_shared<engine::Sprite>(engine::Sprite{std::to_string(d), "", 0, 0}));
    auto shown = [&] {
        std::string digits;
        // Inactive tags are skipped because a hidden one may still hold a digit from an earlier
        // level.
        for (auto* tag : lose->LevelTag)
            if (tag->gameObject()->activeSelf()) digits += tag->spriteName();
        return digits;
    };
    struct Case {
        int level;
        const char* digits;
    };
    // Three digits are the most that appear, so 1234 shows its first three. A negative level shows
    // nothing, while 0 shows one digit. The same panel serves all rows, so going from 1234 to -1
    // also proves that old digits are hidden.
    for (const Case& c : std::vector<Case>{{7, "7"}, {42, "42"}, {123, "123"}, {1234, "123"}, {-1, ""}, {0, "0"}}) {
        lose->SetLevel(c.level);
        EXPECT_EQ(shown(), c.digits) << c.level;
    }
}

}  // namespace
