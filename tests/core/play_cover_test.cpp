#include <gtest/gtest.h>

#include "core/ExitGamePopup.h"
#include "core/LivesClock.h"
#include "core/PlayFixture.h"
#include "core/PuzzleMatchManager.h"
#include "core/RuleTip.h"
#include "core/SceneManager.h"
#include "core/WinPopup.h"
#include "engine/Animator.h"
#include "engine/Preferences.h"
#include "ui/PopupQueue.h"

namespace {

// The play screen with the main scene's pop-up queue beside its host: the round's clock, the
// pop-ups over it, and the ways out of a round.
class PlayCoverTest : public PlayFixture {
protected:
    void SetUp() override
    {
        PlayFixture::SetUp();
        queue_ = engine::GameObject::Create("Queue")->AddComponentWith<PopupQueue>([&](PopupQueue& q) {
            q.screenBusy = [this] { return !host_->currentPopups.empty() || !host_->currPopName.empty(); };
        });
    }

    PopupQueue* queue_ = nullptr;
};

TEST_F(PlayCoverTest, TheClockStopsWhileAnyPopupCoversTheBoardAndRunsOnAfter)
{
    StartRound(Row4());
    Seconds(3);
    const int before = play_->CurrentTime();
    ASSERT_GE(before, 3);

    // A pop-up that arrived by itself (a red packet, the offer to continue); the second under way
    // when it opened is counted once the board is uncovered.
    bool cardUp = false;
    PopupQueue::Request(
        "RedPacket", [&] { cardUp = true; }, [&] { return cardUp; });
    ASSERT_TRUE(cardUp);
    Seconds(20);
    EXPECT_EQ(play_->CurrentTime(), before) << "time behind a pop-up";
    cardUp = false;
    Seconds(2);
    EXPECT_GE(play_->CurrentTime(), before + 1);
    EXPECT_LE(play_->CurrentTime(), before + 2);

    // A card above a board that stays playable (an achievement) stops nothing.
    const int carded = play_->CurrentTime();
    PopupQueue::Request(
        "Achievement", [&] { cardUp = true; }, [&] { return cardUp; }, false);
    Seconds(3);
    EXPECT_GE(play_->CurrentTime(), carded + 2);
    cardUp = false;
    Step(1);

    // One the player opened.
    const int opened = play_->CurrentTime();
    host_->OpenPopup(ExitGamePopup::Path);
    Seconds(15);
    EXPECT_EQ(play_->CurrentTime(), opened);
    host_->CloseCurrentPopup();
    Seconds(3);
    EXPECT_GE(play_->CurrentTime(), opened + 2);
    EXPECT_LE(play_->CurrentTime(), opened + 3);
}

TEST_F(PlayCoverTest, BackInARoundAsksAndLeavingCostsALifeAsTheExitButtonDoes)
{
    auto* match = PuzzleMatchManager::instance;
    ASSERT_NE(match, nullptr);
    ASSERT_EQ(match->GetLives(), lives::kFull);
    StartRound(Row4());

    // Back asks first; back again stays in the round, free.
    play_->OnBackPressed();
    Step(2);
    ASSERT_TRUE(host_->IsOpen(ExitGamePopup::Path));
    EXPECT_EQ(play_->CurrentStatus, PlayGameController::GameStatus::Pause);
    EXPECT_TRUE(host_->BackOnTopPopup());
    Step(2);
    EXPECT_FALSE(host_->IsOpen(ExitGamePopup::Path));
    EXPECT_EQ(play_->CurrentStatus, PlayGameController::GameStatus::Normal);
    EXPECT_TRUE(play_->IsShowing);
    EXPECT_EQ(match->GetLives(), lives::kFull);

    // Leaving by back costs the life Exit costs.
    play_->OnBackPressed();
    Seconds(1);  // the pop-up has opened
    Press("ExitGamePopup.OnExitClick");
    Step(2);
    EXPECT_FALSE(play_->IsShowing);
    EXPECT_EQ(match->GetLives(), lives::kFull - 1);
    EXPECT_GT(lives::SecondsToNext(), 0);
}

TEST_F(PlayCoverTest, BackOnTheWinPanelLeadsHomeAndAWonRoundCostsNothing)
{
    StartRound(Pair());
    TapTile(0);
    TapTile(1);
    Seconds(2);
    ASSERT_EQ(play_->CurrentStatus, PlayGameController::GameStatus::Win);
    Step(2);
    ASSERT_TRUE(host_->IsOpen(WinPopup::Path));
    EXPECT_TRUE(host_->BackOnTopPopup());
    Step(2);
    EXPECT_FALSE(play_->IsShowing) << "closing alone left a win screen without a button";
    EXPECT_EQ(PuzzleMatchManager::instance->GetLives(), lives::kFull);
}

TEST_F(PlayCoverTest, TheFirstRoundExplainsTheRuleOnceAndPointsAtAFreePair)
{
    auto* rule = play_->gameObject()->GetComponentInChildren<RuleTip>(true);
    ASSERT_NE(rule, nullptr);
    StartRound(Row4());
    ASSERT_TRUE(rule->OfferIfDue());
    EXPECT_TRUE(rule->Showing());
    EXPECT_FALSE(rule->line->text.empty());
    EXPECT_TRUE(play_->isAnimHightlight()) << "a free pair pointed at";
    const int hints = game_->GetHint();
    EXPECT_TRUE(play_->HightLight1()->activeSelf());

    // It stays through a tap and goes with the first match.
    const auto [a, b] = FreePair();
    TapTile(a);
    Step(1);
    EXPECT_TRUE(rule->Showing());
    TapTile(b);
    Step(1);
    EXPECT_FALSE(rule->Showing());
    EXPECT_EQ(game_->GetHint(), hints) << "pointing costs no hint";

    // Once: the next round shows nothing, until the settings ask for it again.
    StartRound(Row4());
    EXPECT_FALSE(rule->OfferIfDue());
    RuleTip::ShowAgain();
    EXPECT_TRUE(rule->OfferIfDue());
    // The hint button still works over the rule's pointer: it is paid for and shown.
    ASSERT_GT(hints, 0);
    play_->OnHightLightClick();
    EXPECT_EQ(game_->GetHint(), hints - 1);
    EXPECT_TRUE(play_->isAnimHightlight());
    play_->OnHightLightClick();
    EXPECT_EQ(game_->GetHint(), hints - 1) << "a hint already up is not paid twice";
}

// The pause panel's "Hide tips" covers the tips a round offers unasked: the first round's rule
// with its pointer, and the hint button's idle pulse.
class HideTipsTest : public PlayCoverTest {
protected:
    RuleTip* Rule() const { return play_->gameObject()->GetComponentInChildren<RuleTip>(true); }
    engine::Animator* HintPulse() const
    {
        engine::GameObject* button = screen_->FindChild("BtnList/HintBtn");
        return button ? button->GetComponent<engine::Animator>() : nullptr;
    }
    // Turns the switch to `hidden` from the pause panel, as the player does, and resumes.
    void SwitchTips(bool hidden)
    {
        play_->OnPauseGameClick();
        Step(1);
        for (int presses = 0; SceneManager::TipsHidden() != hidden; ++presses) {
            ASSERT_LT(presses, 2) << "the switch never reached " << hidden;
            Press("PauseGameController.OnClickTipChecker");
            Step(1);
        }
        Press("PauseGameController.OnResumeClick");
        Step(1);
    }
};

TEST_F(HideTipsTest, AHiddenTipIsNotOfferedAfterARestartUnlessTheSettingsAskForIt)
{
    // As a previous run left it: the switch on, the rule never seen.
    engine::Preferences::SetString("TIP_DATA", "TRUE");
    StartRound(Row4());
    ASSERT_NE(Rule(), nullptr);
    EXPECT_FALSE(Rule()->OfferIfDue());
    EXPECT_FALSE(Rule()->Showing());
    EXPECT_FALSE(play_->isAnimHightlight()) << "no pair pointed at";
    EXPECT_FALSE(engine::Preferences::HasKey(RuleTip::SeenKey)) << "it is still due once tips show again";

    // The player's own ask shows it all the same, and it stays up until the first match.
    RuleTip::ShowAgain();
    ASSERT_TRUE(Rule()->OfferIfDue());
    Seconds(1);
    EXPECT_TRUE(Rule()->Showing());
    EXPECT_TRUE(play_->isAnimHightlight());
    StartRound(Row4());
    EXPECT_FALSE(Rule()->OfferIfDue()) << "asked once, shown once";
}

TEST_F(HideTipsTest, HidingTheTipsTakesTheRuleAndItsPointerAwayAtOnce)
{
    StartRound(Row4());
    ASSERT_FALSE(SceneManager::TipsHidden()) << "a fresh install shows the tips";
    ASSERT_TRUE(Rule()->OfferIfDue());
    SwitchTips(true);
    EXPECT_FALSE(Rule()->Showing());
    EXPECT_FALSE(play_->isAnimHightlight());
    EXPECT_FALSE(play_->HightLight1()->activeSelf());

    // A paid hint is not a tip: it shows with the tips hidden.
    const int hints = game_->GetHint();
    ASSERT_GT(hints, 0);
    play_->OnHightLightClick();
    EXPECT_EQ(game_->GetHint(), hints - 1);
    EXPECT_TRUE(play_->isAnimHightlight());
}

TEST_F(HideTipsTest, EachTapOnTheSwitchTurnsItOverTheFirstOnAFreshInstallIncluded)
{
    struct Case {
        const char* stored;  // "TIP_DATA" before the first tap; null: absent (a fresh install)
        bool hiddenBefore;
    };
    const Case cases[] = {{nullptr, false}, {"FALSE", false}, {"TRUE", true}, {"junk", false}};
    for (const Case& c : cases) {
        const std::string name = c.stored ? c.stored : "absent";
        if (c.stored) {
            engine::Preferences::SetString("TIP_DATA", c.stored);
        } else {
            engine::Preferences::DeleteKey("TIP_DATA");
        }
        StartRound(Row4());
        play_->OnPauseGameClick();
        Step(1);
        ASSERT_NE(screen_->FindChild("Pause/Panel/TipRow/TipChecker"), nullptr);
        ASSERT_EQ(SceneManager::TipsHidden(), c.hiddenBefore) << name;
        for (bool hidden : {!c.hiddenBefore, c.hiddenBefore}) {
            Press("PauseGameController.OnClickTipChecker");
            Step(1);
            EXPECT_EQ(SceneManager::TipsHidden(), hidden) << name << ": one tap, one turn";
        }
        Press("PauseGameController.OnResumeClick");
        Step(1);
    }
}

TEST_F(HideTipsTest, TheHintButtonPulsesAfterTenIdleSecondsOnlyWhileTipsShow)
{
    ASSERT_NE(HintPulse(), nullptr);
    struct Case {
        const char* stored;  // "TIP_DATA" as stored, "" for absent
        const char* state;   // the button's animation after 11 idle seconds
    };
    const Case cases[] = {{"", "Hint"}, {"FALSE", "Hint"}, {"TRUE", "Idle"}};
    for (const Case& c : cases) {
        if (*c.stored)
            engine::Preferences::SetString("TIP_DATA", c.stored);
        else
            engine::Preferences::DeleteKey("TIP_DATA");
        StartRound(Row4());
        play_->ResetHintAnim();
        Seconds(11);
        EXPECT_EQ(HintPulse()->currentState(), c.state) << "TIP_DATA " << c.stored;
    }

    // Hidden while it pulses: the button is still at once.
    engine::Preferences::DeleteKey("TIP_DATA");
    StartRound(Row4());
    play_->ResetHintAnim();
    Seconds(11);
    ASSERT_EQ(HintPulse()->currentState(), "Hint");
    SwitchTips(true);
    Step(2);
    EXPECT_EQ(HintPulse()->currentState(), "Idle");
}

}  // namespace
