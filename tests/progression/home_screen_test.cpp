/*
 * Checks the gift box, its countdown, the sound switch and the consent toggle on a home screen
 * built under a canvas. The gift cycle hangs on the stored key TIMEGIFT, the moment from which the
 * box may be opened again. Opening the box moves it eight hours ahead, the pop-up's button shows
 * the countdown, and at zero the box can be tapped again. Time comes from the wall clock, which
 * moves on with stepped frames and can also be set or advanced directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/ProgressFixture.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/WallClock.h"
#include "progression/HomeController.h"
#include "scene/CampaignBuilders.h"
#include "ui/SoundManager.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int64_t kSecond = engine::DateTime::TicksPerSecond;

// A text that does not parse fails the calling test but does not stop it; the function still
// returns a value.
int64_t Ticks(const std::string& text)
{
    engine::DateTime when;
    EXPECT_TRUE(engine::DateTime::Parse(text, when));
    return when.ticks;
}

// The game state a fresh install has, a sound player without sources and the home screen as the
// scene builds it, shown.
class HomeScreenTest : public ProgressTest {
protected:
    void SetUp() override
    {
        ProgressTest::SetUp();
        MakeConfig(3);
        game_ = MakeSceneManager();
        sound_ = engine::GameObject::Create("Sound")->AddComponent<SoundManager>();
        engine::GameObject* canvas = engine::GameObject::CreateUI("Canvas", nullptr, {1080, 1920});
        home_ = scene::BuildHomeScreen(canvas);
        engine::Engine::Step(kFrame);
    }

    // Ticks are 64-bit, so the moment is stored as decimal text.
    void StoreGiftMoment(int64_t ticks) { engine::Preferences::SetString("TIMEGIFT", std::to_string(ticks)); }

    // Ready means both that the box takes taps and that it is drawn fully opaque.
    bool GiftReady() const { return home_->GiftObj->raycastTarget && home_->GiftObj->color.a == 1.0f; }
    std::string CountDown() const { return home_->TimeCountDown->text; }
    // The extra frame makes sure that a change due exactly at the end has happened: Wait(1) runs
    // 61 frames.
    void Wait(float seconds) { engine::Engine::StepFrames(int(seconds * 60) + 1, kFrame); }

    SceneManager* game_ = nullptr;
    SoundManager* sound_ = nullptr;
    HomeController* home_ = nullptr;
};

TEST(HomeCountDownText, ShowsWholeHoursMinutesAndSeconds)
{
    struct Case {
        int64_t ticks;
        const char* text;
    };
    // Parts of a second are cut, not rounded: one tick below 8 hours reads 7h59m59s. Hours do not
    // roll over into days, so 30 stays 30.
    const Case cases[] = {
        {.ticks = 0, .text = "0h0m0s"},
        {.ticks = 3723 * kSecond + kSecond / 2, .text = "1h2m3s"},
        {.ticks = 8 * 3600 * kSecond, .text = "8h0m0s"},
        {.ticks = 8 * 3600 * kSecond - 1, .text = "7h59m59s"},
        {.ticks = 30 * 3600 * kSecond + 59 * 60 * kSecond, .text = "30h59m0s"},
    };
    for (const Case& c : cases) EXPECT_EQ(HomeController::FormatCountDown(c.ticks), c.text) << c.ticks;
}

TEST_F(HomeScreenTest, OnAFreshInstallTheGiftBoxIsReadyAtOnce)
{
    home_->ShowHome();
    EXPECT_TRUE(home_->IsShowing);
    EXPECT_TRUE(GiftReady());
    EXPECT_FALSE(home_->TextTime->activeSelf());
    EXPECT_EQ(home_->TimeGift, 0);
}

TEST_F(HomeScreenTest, OpeningTheBoxGivesAHintAndTheNextOpeningIsEightHoursAway)
{
    // The clock is fixed and no frame is stepped before the check, so the stored moment can be
    // compared to the exact tick: 12:00 plus 8 hours is 20:00.
    engine::WallClock::SetLocal(engine::DateTime::FromParts(2026, 3, 14, 12, 0, 0));
    home_->ShowHome();
    int hints = game_->GetHint();
    home_->OnGiftClick();
    EXPECT_EQ(engine::Preferences::GetString("TIMEGIFT", ""), std::to_string(Ticks("2026-03-14T20:00:00")));
    EXPECT_EQ(game_->GetHint(), hints + 1);
    EXPECT_FALSE(GiftReady());
    EXPECT_TRUE(home_->PopUpGift->activeSelf());
}

TEST_F(HomeScreenTest, ThePopUpsOkStartsTheCountdownFromTheStoredMoment)
{
    struct Case {
        int framesBeforeOk;
        const char* first;
        const char* afterOneSecond;
    };
    // The time left is measured from the opening, not from OK. A single frame in between leaves
    // slightly under 8 hours, which is cut to 7h59m59s.
    const Case cases[] = {
        {.framesBeforeOk = 0, .first = "8h0m0s", .afterOneSecond = "7h59m59s"},
        {.framesBeforeOk = 1, .first = "7h59m59s", .afterOneSecond = "7h59m58s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.framesBeforeOk);
        home_->ShowHome();
        // The first pass left the moment eight hours ahead. Zero lies in the past, so the next
        // check makes the box ready again.
        StoreGiftMoment(0);
        home_->handleCheckCoolDown();
        ASSERT_TRUE(GiftReady());
        home_->OnGiftClick();
        engine::Engine::StepFrames(c.framesBeforeOk, kFrame);
        home_->onButtonPopUpGiftClick();
        EXPECT_FALSE(home_->PopUpGift->activeSelf());
        EXPECT_TRUE(home_->TextTime->activeSelf());
        EXPECT_EQ(CountDown(), c.first);
        Wait(1);
        EXPECT_EQ(CountDown(), c.afterOneSecond);
        EXPECT_FALSE(GiftReady());
        home_->HideHome();
    }
}

TEST_F(HomeScreenTest, AtZeroTheBoxTurnsTappableWithoutLeavingTheScreen)
{
    StoreGiftMoment(engine::WallClock::Now().ticks + 2 * kSecond);
    home_->ShowHome();
    EXPECT_FALSE(GiftReady());
    EXPECT_EQ(CountDown(), "0h0m2s");
    Wait(2);
    EXPECT_TRUE(GiftReady());
    EXPECT_FALSE(home_->TimeCountDown->gameObject()->activeSelf());
    EXPECT_EQ(home_->TimeGift, 0);

    // The next opening shows its countdown again.
    home_->GiftObj->GetComponent<engine::Button>()->Click();
    home_->onButtonPopUpGiftClick();
    // The label was switched off at zero; this needs both it and its parents to be active again.
    EXPECT_TRUE(home_->TimeCountDown->gameObject()->activeInHierarchy());
    EXPECT_EQ(CountDown(), "8h0m0s");
}

TEST_F(HomeScreenTest, LeavingAndComingBackShowsTheTimeStillLeft)
{
    StoreGiftMoment(engine::WallClock::Now().ticks + 3600 * kSecond);
    home_->ShowHome();
    Wait(10);
    // The label changes once a second, and the 601 frames hold ten such changes: 3600 - 10 = 3590
    // seconds.
    EXPECT_EQ(CountDown(), "0h59m50s");
    home_->HideHome();
    EXPECT_EQ(CountDown(), "0h0m0s");
    EXPECT_EQ(home_->TimeGift, 0);
    // Leaving must cancel the repeating countdown call, not just blank the label.
    EXPECT_FALSE(home_->IsInvoking());
    EXPECT_EQ(game_->PreviousScreen, SceneManager::ScreenEnum::Home);
    engine::WallClock::Advance(20);
    home_->ShowHome();
    // Coming back reads the stored moment afresh: 601 frames are about 10.02 seconds, and 3600 -
    // 10.02 - 20 = 3569.98, cut to 59 minutes 29 seconds.
    EXPECT_EQ(CountDown(), "0h59m29s");
}

TEST_F(HomeScreenTest, TheSoundSwitchFlipsTheEffectsTheirVolumeAndTheIcon)
{
    home_->ShowHome();
    EXPECT_EQ(home_->SoundIcon->color.r, 1.0f);
    home_->OnSoundClick();
    // The stored flag is inverted: 1 means the effects are off and 0 that they are on. The default
    // of -1 makes a key that was never written fail the check.
    EXPECT_EQ(engine::Preferences::GetInt("EFFECT_SOUND", -1), 1);
    EXPECT_EQ(sound_->currentSound, 0.0f);
    EXPECT_FLOAT_EQ(engine::Preferences::GetFloat("SOUND_VOLUME", -1), 0.0f);
    const engine::Color grey = home_->SoundIcon->color;
    // The grey covers alpha as well, so the icon turns partly transparent when the sound is off.
    for (float channel : {grey.r, grey.g, grey.b, grey.a}) EXPECT_NEAR(channel * 255, 137, 0.01);
    home_->OnSoundClick();
    EXPECT_EQ(engine::Preferences::GetInt("EFFECT_SOUND", -1), 0);
    EXPECT_EQ(sound_->currentSound, 1.0f);
    EXPECT_EQ(home_->SoundIcon->color.a, 1.0f);
}

TEST_F(HomeScreenTest, WithoutConsentPlayOnlyAsksForIt)
{
    home_->ShowHome();
    home_->confirmPoricy->SetIsOn(false);
    home_->OnPlayClick();
    // A refused Play must neither hide the screen nor begin to fade it, hence the check on alpha.
    EXPECT_TRUE(home_->IsShowing);
    EXPECT_EQ(home_->Home->alpha, 1.0f);
}

TEST_F(HomeScreenTest, ConsentStartsOn)
{
    EXPECT_TRUE(home_->confirmPoricy->isOn());
}

}  // namespace
