/*
 * Checks achievements from the stored status text, through the goal table, to the screen that
 * shows goals and pays out hints, and then the daily gift ladder. The first tests call plain
 * functions on tables of cases; the screen tests share a fixture that builds both controllers,
 * seeds the preferences, runs frames and then calls the handlers directly. A status is 0 for an
 * open goal, 1 for one reached whose gift waits, and 2 for a gift taken. Most screen checks
 * compare the whole stored text, so a change to a wrong row shows up too.
 */
#include <gtest/gtest.h>

#include "engine/Canvas.h"

#include "engine/Input.h"

#include <string>
#include <vector>

#include "core/ProgressFixture.h"
#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "progression/AchievementController.h"
#include "progression/AchievementTable.h"
#include "progression/AchievementTemplateController.h"
#include "progression/DailyGiftController.h"
#include "scene/AchievementsBuilder.h"

namespace {

using achievements::Parse;

// Short text is padded with 0 up to the row count: "1-0-2" for 5 rows gives 1, 0, 2, 0, 0. One
// part that is not a plain number, a space included, refuses the whole text, and so does a number
// too large for an int, such as 99999999999.
TEST(AchievementStatuses, ParseReadsPadsAndRefusesDamagedText)
{
    struct Case {
        const char* text;
        size_t rows;
        std::optional<std::vector<int>> statuses;
    };
    const Case cases[] = {
        {.text = "1-0-2", .rows = 5, .statuses = std::vector<int>{1, 0, 2, 0, 0}},
        {.text = "", .rows = 3, .statuses = std::vector<int>{0, 0, 0}},
        {.text = "2", .rows = 2, .statuses = std::vector<int>{2, 0}},
        {.text = "1-1-1-1", .rows = 2, .statuses = std::vector<int>{1, 1, 1, 1}},  // extra statuses kept
        {.text = "1--2-", .rows = 2, .statuses = std::vector<int>{1, 2}},          // empty parts skipped
        {.text = "1-x-2", .rows = 3, .statuses = std::nullopt},
        {.text = "1-0-2a", .rows = 3, .statuses = std::nullopt},
        {.text = "1- 2", .rows = 3, .statuses = std::nullopt},
        {.text = "99999999999", .rows = 1, .statuses = std::nullopt},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(Parse(c.text, c.rows, &why), c.statuses) << '"' << c.text << '"';
        // A refusal has to come with a reason; for accepted text the reason is not checked.
        if (!c.statuses) {
            EXPECT_FALSE(why.empty()) << c.text;
        }
    }
    EXPECT_EQ(achievements::Format({2, 0, 1}), "2-0-1");
    EXPECT_EQ(achievements::Format({}), "");
}

// Rows 0 to 2 are the fixed goals, and each world then takes four, so two worlds make 3 + 2 * 4 =
// 11 rows and world B starts at row 3 + 4 = 7. Its realLevel counts from the start of the whole
// map: 60 levels lie before B, so its ten-level goal has 60 + 10 = 70 and its last goal has 120.
TEST(AchievementTable, FixedGoalsThenFourPerWorld)
{
    auto rows = achievements::BuildTable({"A", "B"}, "Clear {0} level in map");
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows[0].title, "First Game");
    EXPECT_EQ(rows[2].des, "First time using Shuffle");
    EXPECT_EQ(rows[7].title, "B");
    EXPECT_EQ(rows[7].des, "Clear 10 level in map");
    EXPECT_EQ(rows[7].blockLevel, 60);
    EXPECT_EQ(rows[7].realLevel, 70);
    EXPECT_EQ(rows[10].realLevel, 120);
}

// The two kinds of row read the status differently. A fixed goal answers true at status 1,
// whatever the levels won. A world goal answers true while its status is still 0 and the wins
// suffice, counted within its own world: row 7 has realLevel 70 and blockLevel 60, so 10 wins are
// enough and 9 are not.
TEST(AchievementTable, IsGetForFixedAndWorldRows)
{
    auto rows = achievements::BuildTable({"A", "B"}, "Clear {0} level in map");
    struct Case {
        int index, status, won;
        bool get;
    };
    const Case cases[] = {
        {.index = 0, .status = 1, .won = 0, .get = true},
        {.index = 1, .status = 0, .won = 60, .get = false},  // fixed goals ignore the levels
        {.index = 2, .status = 2, .won = 0, .get = false},
        {.index = 7, .status = 0, .won = 9, .get = false},
        {.index = 7, .status = 0, .won = 10, .get = true},
        {.index = 7, .status = 1, .won = 10, .get = false},  // already reached
        {.index = 3, .status = 0, .won = 10, .get = true},
        {.index = 6, .status = 0, .won = 59, .get = false},
        {.index = 6, .status = 0, .won = 60, .get = true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(achievements::IsGet(c.index, c.status, rows[size_t(c.index)], c.won), c.get)
            << "row " << c.index << " status " << c.status << " won " << c.won;
}

// The achievement screen and the daily gift as the scene builds them, over a fresh game state
// with two worlds and the six-step ladder.
class AchievementScreenTest : public ProgressTest {
protected:
    // The base fixture comes first, and the config is filled in before the scene manager and the
    // screens are made. The two map names give the table its eleven rows, and the gift amounts are
    // the hints the ladder test expects, from 1 at step 0 to 5 at step 5.
    void SetUp() override
    {
        ProgressTest::SetUp();
        Config* config = MakeConfig(120);
        config->MapName = {"A", "B"};
        config->GiftPerDay = {1, 1, 2, 2, 3, 5};
        game_ = MakeSceneManager();
        canvas_ = engine::GameObject::CreateUI("Canvas", nullptr, {1080, 1920});
        achi_ = scene::BuildAchievementsScreen(canvas_);
        gift_ = scene::BuildDailyGift(canvas_);
    }
    // Starts the scene with `stored` as "USER_ACHI" and waits for the rows.
    void StartWith(const char* stored)
    {
        // The text is stored before the frames run because the controller reads it during them. A
        // null pointer leaves the key unwritten, as on a fresh install.
        if (stored) engine::Preferences::SetString(AchievementController::Key, stored);
        engine::Engine::StepFrames(40, 1.0f / 60);
    }
    // Reads the preferences rather than the controller's own list, so it proves what would survive
    // a restart.
    std::string Stored() const { return engine::Preferences::GetString(AchievementController::Key); }

    SceneManager* game_ = nullptr;
    engine::GameObject* canvas_ = nullptr;
    AchievementController* achi_ = nullptr;
    DailyGiftController* gift_ = nullptr;
};

// With nothing stored, the statuses are padded to one 0 per row. No gift waits, so the button that
// takes them all stays hidden.
TEST_F(AchievementScreenTest, AFreshInstallListsElevenOpenGoals)
{
    StartWith(nullptr);
    achi_->ShowAchi();
    ASSERT_EQ(achi_->TemplateList.size(), 11u);
    EXPECT_EQ(achi_->UserAchi, std::vector<int>(11, 0));
    EXPECT_EQ(achi_->TotalDone->text, "0/11");
    EXPECT_FALSE(achi_->GetAll->activeSelf());
    EXPECT_FALSE(achi_->PopUp->activeSelf());
    EXPECT_EQ(achi_->TemplateList[0]->Percent->text, "0/1");
}

// Rows 0 and 2 start as reached with their gifts waiting, which gives "2/11"; row 1 is open. Each
// gift is worth one hint, and hints are compared with the count taken before the first click.
TEST_F(AchievementScreenTest, TakingGiftsOneByOneAndAllAtOnce)
{
    StartWith("1-0-1");
    achi_->ShowAchi();
    EXPECT_TRUE(achi_->GetAll->activeSelf());
    EXPECT_EQ(achi_->TotalDone->text, "2/11");
    int hints = game_->GetHint();

    achi_->TemplateList[1]->OnThisGiftClick();  // open: nothing
    EXPECT_EQ(game_->GetHint(), hints);
    achi_->TemplateList[0]->OnThisGiftClick();
    achi_->TemplateList[0]->OnThisGiftClick();  // taken once only
    EXPECT_EQ(game_->GetHint(), hints + 1);
    // Only three statuses were stored, but the first write saves all eleven, with row 0 moved from
    // 1 to 2.
    EXPECT_EQ(Stored(), "2-0-1-0-0-0-0-0-0-0-0");

    // Only row 2 still waits here, so the total rises to two and row 0 is not paid again.
    achi_->OnGetAllClick();
    EXPECT_EQ(game_->GetHint(), hints + 2);
    EXPECT_EQ(Stored(), "2-0-2-0-0-0-0-0-0-0-0");
    EXPECT_FALSE(achi_->GetAll->activeSelf());
    EXPECT_FALSE(achi_->TemplateList[2]->GetObj->activeSelf());
    EXPECT_EQ(achi_->TemplateList[2]->Gift->color.a, 1);

    // Taken rows sink to the end in row order.
    achi_->CheckUserData();
    const auto& children = achi_->ParentObj->children();
    EXPECT_EQ(children[children.size() - 2].get(), achi_->TemplateList[0]->gameObject());
    EXPECT_EQ(children.back().get(), achi_->TemplateList[2]->gameObject());
}

// Drives the handlers a round calls. Using a hint reaches row 1, and winning a round reaches row 0
// along with any world goal whose count is now met.
TEST_F(AchievementScreenTest, TheRoundsEventsReachTheirGoalsOnceAndAnnounceThem)
{
    StartWith(nullptr);
    achi_->OnHintUsed();
    EXPECT_TRUE(achi_->PopUp->activeSelf());
    EXPECT_EQ(achi_->PopUpText->text, "First Hint");
    EXPECT_EQ(Stored(), "0-1-0-0-0-0-0-0-0-0-0");
    // The card is closed first; left open, it would hide whether the second hint announced the
    // goal again.
    achi_->onButtonOkClick();
    achi_->OnHintUsed();
    EXPECT_FALSE(achi_->PopUp->activeSelf()) << "a goal is reached once";

    // The tenth level won of the first world reaches its first goal.
    for (int level = 1; level <= 10; ++level) game_->AllMapData[size_t(level - 1)].Star = 1;
    achi_->OnRoundWon();
    EXPECT_TRUE(achi_->PopUp->activeSelf());
    // One won round reaches two goals at once: row 0 for the first game and row 3 for ten levels
    // of the first world. Row 7 stays 0 because no level of the second world is won.
    EXPECT_EQ(Stored(), "1-1-0-1-0-0-0-0-0-0-0");
    EXPECT_TRUE(achi_->isGetGift()) << "gifts wait";
}

// "Clear 10 levels" counts levels won: starting the tenth (which raises the highest level
// reached) reaches nothing; winning it does. Levels of another world count for theirs.
TEST_F(AchievementScreenTest, AWorldGoalCountsLevelsWonNotLevelsStarted)
{
    // Nine wins in the first world and five in the second make 14 together, so a count across
    // worlds would wrongly reach the ten-level goal. Counted apart they show as "9/10" and "5/10".
    StartWith(nullptr);
    for (int level = 1; level <= 9; ++level) game_->AllMapData[size_t(level - 1)].Star = 1;
    game_->MaxUserLevel = 10;  // level 10 started
    for (int level = 61; level <= 65; ++level) game_->AllMapData[size_t(level - 1)].Star = 1;
    achi_->OnRoundWon();
    EXPECT_EQ(Stored(), "1-0-0-0-0-0-0-0-0-0-0");
    achi_->ShowAchi();
    EXPECT_EQ(achi_->TemplateList[3]->Percent->text, "9/10");
    EXPECT_EQ(achi_->TemplateList[7]->Percent->text, "5/10");

    // Index 9 holds level 10, the tenth win of the first world.
    game_->AllMapData[9].Star = 1;
    achi_->OnRoundWon();
    EXPECT_EQ(Stored(), "1-0-0-1-0-0-0-0-0-0-0");
}

TEST_F(AchievementScreenTest, TheAnnouncementLetsTapsThroughAndGoesByItself)
{
    engine::Screen::SetSize(1080, 1920);
    canvas_->AddComponent<engine::Canvas>();
    StartWith(nullptr);
    achi_->OnShuffleUsed();
    ASSERT_TRUE(achi_->PopUp->activeSelf());
    // Anywhere on the card but its OK, a tap reaches what lies beneath.
    engine::Rect r = achi_->PopUp->LocalRect();
    engine::Vec2 corner = achi_->PopUp->LocalToWorld().Apply({r.x + 20, r.y + r.h - 20});
    engine::GameObject* hit = engine::InputSystem::Raycast(corner);
    // The hit may be a child of the card, so the walk goes up through all its parents. Hitting
    // nothing at all also passes.
    for (engine::GameObject* o = hit; o; o = o->parent()) EXPECT_NE(o, achi_->PopUp) << hit->Path();
    engine::GameObject* ok = achi_->PopUp->FindChild("Ok");
    ASSERT_NE(ok, nullptr);
    engine::Rect okRect = ok->LocalRect();
    engine::GameObject* okHit =
        engine::InputSystem::Raycast(ok->LocalToWorld().Apply({okRect.x + okRect.w / 2, okRect.y + okRect.h / 2}));
    ASSERT_NE(okHit, nullptr);
    // The topmost object at the button's centre may be a child of the button, so a direct child
    // counts as well.
    EXPECT_TRUE(okHit == ok || okHit->parent() == ok) << okHit->Path();

    // Stops 30 frames, half a second, before the card's time is up; the 60 frames after that end
    // half a second past it.
    engine::Engine::StepFrames(int(AchievementController::kPopUpSeconds * 60) - 30, 1.0f / 60);
    EXPECT_TRUE(achi_->PopUp->activeSelf());
    engine::Engine::StepFrames(60, 1.0f / 60);
    EXPECT_FALSE(achi_->PopUp->activeSelf()) << "the card went by itself";
}

// One bad part discards the whole text, so even the leading 2 reads as open. The original is
// copied under a second key, where it outlives the next write of the statuses.
TEST_F(AchievementScreenTest, DamagedStatusesReadAsOpenAndTheTextIsKept)
{
    StartWith("2-zz-1");
    EXPECT_EQ(achi_->UserAchi, std::vector<int>(11, 0));
    EXPECT_EQ(engine::Preferences::GetString(AchievementController::DamagedKey), "2-zz-1");
    EXPECT_EQ(Stored(), "2-zz-1") << "nothing is written until a goal changes";
}

// Positions 0 to 5 name their own step. Anything outside, be it 6 after the last claim, a negative
// or a huge value, starts again at step 0.
TEST(DailyGiftLadder, OfferedStep)
{
    const int positions[] = {0, 1, 5, 6, 7, -1, 1000};
    const int steps[] = {0, 1, 5, 0, 0, 0, 0};
    for (size_t i = 0; i < std::size(positions); ++i)
        EXPECT_EQ(DailyGiftController::OfferedStep(positions[i]), steps[i]) << positions[i];
}

// Each case stores a position, takes the offer and checks the hints paid and the position left
// behind. Stored 5 offers the last step, pays 5 and leaves 6; stored 6 then offers step 0, pays 1
// and leaves 1.
TEST_F(AchievementScreenTest, TheLadderOffersItsStepAndAClaimMovesItOn)
{
    StartWith(nullptr);
    struct Case {
        std::optional<int> stored;  // "DAILY_GIFT" before the offer; nullopt: absent
        int step, hints, after;
    };
    const Case cases[] = {
        {.stored = std::nullopt, .step = 0, .hints = 1, .after = 1},
        {.stored = 5, .step = 5, .hints = 5, .after = 6},
        {.stored = 6, .step = 0, .hints = 1, .after = 1},
        {.stored = 9, .step = 0, .hints = 1, .after = 1},  // damaged
        {.stored = -4, .step = 0, .hints = 1, .after = 1},
    };
    // Before the first claim the gift waits for a won round.
    engine::Preferences::DeleteKey("DAILY");
    EXPECT_FALSE(gift_->OfferIfDue());
    game_->SetPlayed();
    for (const Case& c : cases) {
        if (c.stored)
            engine::Preferences::SetInt("DAILY_GIFT", *c.stored);
        else
            engine::Preferences::DeleteKey("DAILY_GIFT");
        // A claim blocks further offers that day, as the end of the loop checks, so the mark is
        // cleared for the next case.
        engine::Preferences::DeleteKey("DAILY");
        ASSERT_TRUE(gift_->OfferIfDue());
        EXPECT_EQ(gift_->curHint, c.hints);
        EXPECT_EQ(gift_->HintPerDay[5]->text, "+5");
        // Steps before the offered one are ticked and later ones are not; the offered step itself
        // is left unchecked.
        for (int i = 0; i < c.step; ++i) EXPECT_TRUE(gift_->CheckTick[size_t(i)]->activeSelf()) << i;
        for (int i = c.step + 1; i < 6; ++i) EXPECT_FALSE(gift_->CheckTick[size_t(i)]->activeSelf()) << i;
        // Read after the offer and before the click, so the rise measured is the one the claim
        // pays.
        int hints = game_->GetHint();
        gift_->OnOkClick();
        EXPECT_EQ(game_->GetHint(), hints + c.hints);
        EXPECT_EQ(engine::Preferences::GetInt("DAILY_GIFT", 0), c.after);
        EXPECT_FALSE(gift_->isShow);
        // Claimed today: no second offer.
        EXPECT_FALSE(gift_->OfferIfDue());
    }
}

}  // namespace
