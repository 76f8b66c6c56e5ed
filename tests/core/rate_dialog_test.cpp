/*
 * Covers the rate prompt in two halves: the static counter that decides whether to ask, and the
 * dialog buttons that record the answer. They meet in two stored preferences, LEVEL_RATING for the
 * counted rounds and RATE_DATA for an answer that ends the asking. A button press therefore
 * decides what later calls of CountShowRate will do.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "core/RateGameController.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"

namespace {

using engine::Preferences;

class RateDialogTest : public EngineFixture {};

TEST_F(RateDialogTest, PromptCounterShowsAfterThreeCountedRounds)
{
    // Calls with false add one to the counter and report no prompt. The call with true then finds
    // 4, agrees to show and sets the counter back to 0, so asking again at once is refused.
    for (int expected = 1; expected <= 4; ++expected) {
        EXPECT_FALSE(RateGameController::CountShowRate(false));
        EXPECT_EQ(Preferences::GetInt("LEVEL_RATING"), expected);
    }
    EXPECT_TRUE(RateGameController::CountShowRate(true));
    EXPECT_EQ(Preferences::GetInt("LEVEL_RATING"), 0);
    // Too few rounds counted: a show request changes nothing.
    EXPECT_FALSE(RateGameController::CountShowRate(true));
    EXPECT_EQ(Preferences::GetInt("LEVEL_RATING"), 0);
}

TEST_F(RateDialogTest, AnsweredPlayerIsNeverCountedOrAsked)
{
    // A stored RATE_DATA of 1 stops both uses of the function. The counter stays at 3 even for the
    // call that would otherwise raise it.
    Preferences::SetInt("RATE_DATA", 1);
    Preferences::SetInt("LEVEL_RATING", 3);
    EXPECT_FALSE(RateGameController::CountShowRate(true));
    EXPECT_FALSE(RateGameController::CountShowRate(false));
    EXPECT_EQ(Preferences::GetInt("LEVEL_RATING"), 3);
}

TEST_F(RateDialogTest, EachButtonStoresItsAnswerAndHides)
{
    struct Case {
        const char* name;
        std::function<void(RateGameController&)> press;
        int rateData;
        int levelRating;
        bool opensStore;
    };
    // Rating now and declining for good both set RATE_DATA to 1 and leave the counter at 2.
    // Postponing keeps RATE_DATA at 0 but clears the counter, so rounds must be counted afresh
    // before the next prompt.
    const std::vector<Case> cases{
        {"rate now", [](RateGameController& r) { r.OnRateNow(); }, 1, 2, true},
        {"later", [](RateGameController& r) { r.OnRemindMeLater(); }, 0, 0, false},
        {"never", [](RateGameController& r) { r.DontAskAgain(); }, 1, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Preferences::SetInt("RATE_DATA", 0);
        Preferences::SetInt("LEVEL_RATING", 2);
        // The list of opened addresses carries over from one case to the next, so the check is on
        // its growth and not on its total size.
        size_t urlsBefore = engine::Application::OpenedUrls().size();
        engine::GameObject* dialog = engine::GameObject::CreateUI("Rate", nullptr);
        auto* rate = dialog->AddComponent<RateGameController>();
        c.press(*rate);
        EXPECT_EQ(Preferences::GetInt("RATE_DATA"), c.rateData);
        EXPECT_EQ(Preferences::GetInt("LEVEL_RATING"), c.levelRating);
        EXPECT_FALSE(dialog->activeSelf());
        const auto& urls = engine::Application::OpenedUrls();
        // This must be an assertion that stops the test, because back() on an empty list is
        // undefined.
        ASSERT_EQ(urls.size(), urlsBefore + (c.opensStore ? 1 : 0));
        if (c.opensStore) {
            EXPECT_EQ(urls.back(), "market://details?id=" + engine::Application::identifier);
        }
    }
}

}  // namespace
