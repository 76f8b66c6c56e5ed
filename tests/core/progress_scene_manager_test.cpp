/*
 * Runs the scene manager against stored preferences: what a first and a later start write, how
 * level records are read, completed and saved, and how hints, gifts and switches change. Creating
 * the manager already fills some keys, while the level records and the starting hints come with
 * the first frame or an explicit LoadUserData. The manager's public fields and the preference
 * store carry state from one call to the next, so the order of calls inside a test matters.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/ProgressFixture.h"
#include "core/UserData.h"

using engine::Preferences;

namespace {

// Builds the expected run of equal level groups; a count of zero or less gives an empty string.
std::string Repeat(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

TEST_F(ProgressTest, FirstStartWritesFreshProgressAndKeys)
{
    MakeConfig(4);
    SceneManager* manager = MakeSceneManager();
    int homePlays = 0;
    manager->homePlayAction = [&] { ++homePlays; };
    // The gift box is ready from the first moment.
    EXPECT_EQ(Preferences::GetString("TIMEGIFT"), std::to_string(engine::WallClock::Now().ticks));
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(Preferences::GetInt("RATE_DATA", -1), 0);
    EXPECT_EQ(Preferences::GetInt("LEVEL_RATING", -1), 0);
    EXPECT_EQ(SceneManager::instance, manager);

    // The progress is loaded in this first frame, not at creation, so homePlayAction is already
    // set when it is due.
    engine::Engine::Step(1.0f / 60);
    EXPECT_EQ(Preferences::GetString("USER_DATA"), "+1-0-0" + Repeat("+0-0-0", 3));
    EXPECT_EQ(Preferences::GetInt("HINT"), 5);
    ASSERT_EQ(manager->AllMapData.size(), 4u);
    EXPECT_FALSE(manager->AllMapData[0].IsLock);
    EXPECT_TRUE(manager->AllMapData[1].IsLock);
    // With locked records behind it, the last open record is given by its zero-based position, so
    // level 1 gives 0.
    EXPECT_EQ(manager->LastLevel, 0);
    EXPECT_EQ(homePlays, 1);
}

TEST_F(ProgressTest, LaterStartKeepsStoredProgressAndKeys)
{
    Preferences::SetString("USER_DATA", "+1-1-20+1-0-0");
    Preferences::SetInt("HINT", 9);
    Preferences::SetInt("RATE_DATA", 1);
    Preferences::SetInt("LEVEL_RATING", 3);
    Preferences::SetString("TIMEGIFT", "123");
    // The limit equals the two stored groups, so the load has nothing to add.
    MakeConfig(2);
    SceneManager* manager = StartSceneManager();
    EXPECT_EQ(Preferences::GetString("USER_DATA"), "+1-1-20+1-0-0");
    EXPECT_EQ(Preferences::GetInt("HINT"), 9);
    EXPECT_EQ(Preferences::GetInt("RATE_DATA"), 1);
    EXPECT_EQ(Preferences::GetInt("LEVEL_RATING"), 3);
    EXPECT_EQ(manager->GetLastTimeReceiveGift(), 123);
    // No stored record is locked, so the value is the number of records, 2.
    EXPECT_EQ(manager->LastLevel, 2);
    EXPECT_EQ(manager->PreLastLevel, 2);
}

TEST_F(ProgressTest, LoadUserDataCompletesAndPlacesTheLastLevel)
{
    struct Case {
        const char* name;
        int maxLevel;
        std::string stored;
        std::string loaded;  // AllMapData formatted again
        int lastLevel;
    };
    // The four cleared levels carry different third fields, so a swapped or lost record would show
    // in the formatted text.
    const std::string four = "+1-1-10+1-1-20+1-1-5+1-1-7";
    // The last stored group decides whether the first added level opens: it must be unlocked and
    // have a nonzero third field, as in "+1-0-9". The last level is worked out from the stored
    // groups before any are added. If all of them are open it is their count, 5; with a locked one
    // it is the zero-based position of the last open one, so four open levels before a locked
    // fifth give 3.
    const std::vector<Case> cases = {
        {.name = "added level opens after a cleared one",
         .maxLevel = 8,
         .stored = four + "+1-0-9",
         .loaded = four + "+1-0-9+1-0-0+0-0-0+0-0-0",
         .lastLevel = 5},
        {.name = "added level stays shut after an uncleared one",
         .maxLevel = 8,
         .stored = four + "+1-0-0",
         .loaded = four + "+1-0-0+0-0-0+0-0-0+0-0-0",
         .lastLevel = 5},
        {.name = "added level stays shut after a locked one",
         .maxLevel = 8,
         .stored = four + "+0-0-9",
         .loaded = four + "+0-0-9+0-0-0+0-0-0+0-0-0",
         .lastLevel = 3},
        {.name = "more groups than levels are kept",
         .maxLevel = 2,
         .stored = "+1-1-3+1-0-0+0-0-0",
         .loaded = "+1-1-3+1-0-0+0-0-0",
         .lastLevel = 1},
        {.name = "nothing unlocked keeps the level count",
         .maxLevel = 2,
         .stored = "+0-0-0+0-0-0",
         .loaded = "+0-0-0+0-0-0",
         .lastLevel = 2},
    };
    Config* config = MakeConfig(1);
    SceneManager* manager = MakeSceneManager();
    for (const Case& c : cases) {
        // The manager takes the limit from the config at each load, so one manager serves all
        // cases.
        config->MaxLevel = c.maxLevel;
        Preferences::SetString("USER_DATA", c.stored);
        manager->LoadUserData();
        EXPECT_EQ(UserData::Format(manager->AllMapData), c.loaded) << c.name;
        // The string holds no level numbers. They come from the position, also for added records
        // and for those beyond the limit.
        for (size_t i = 0; i < manager->AllMapData.size(); ++i)
            EXPECT_EQ(manager->AllMapData[i].Level, static_cast<int>(i) + 1) << c.name;
        EXPECT_EQ(manager->LastLevel, c.lastLevel) << c.name;
        EXPECT_EQ(manager->PreLastLevel, c.lastLevel) << c.name;
        EXPECT_EQ(manager->MaxUserLevel, c.lastLevel) << c.name;
        EXPECT_EQ(Preferences::GetString("USER_DATA"), c.stored) << c.name << ": loading alone writes nothing";
    }
}

TEST_F(ProgressTest, DamagedProgressStartsAgainFromAFreshString)
{
    Config* config = MakeConfig(3);
    SceneManager* manager = MakeSceneManager();
    // In turn: a missing field, a bad field in the second group, a number too large for an int, no
    // text, and text without a group. One bad group costs the whole string; the good first group
    // is not rescued.
    for (const char* stored : {"+1-0", "+1-0-0+0-x-0", "+1-0-99999999999", "", "garbage"}) {
        // A value other than 5 shows that starting again also resets the hints.
        Preferences::SetInt("HINT", 12);
        Preferences::SetString("USER_DATA", stored);
        manager->LoadUserData();
        EXPECT_EQ(Preferences::GetString("USER_DATA"), UserData::Fresh(config->MaxLevel)) << stored;
        EXPECT_EQ(Preferences::GetInt("HINT"), 5) << stored;
        EXPECT_EQ(UserData::Format(manager->AllMapData), "+1-0-0+0-0-0+0-0-0") << stored;
    }
    // Stored with another type, the string reads as empty: damaged too.
    Preferences::SetInt("USER_DATA", 7);
    manager->LoadUserData();
    EXPECT_EQ(Preferences::GetString("USER_DATA"), "+1-0-0+0-0-0+0-0-0");
}

TEST_F(ProgressTest, SavePointStoresTheWinAndOpensTheNextLevel)
{
    struct Case {
        const char* name;
        MapData won;
        std::string saved;
        int maxUserLevel;
    };
    // Level 1 starts cleared with 50, level 2 open and level 3 locked. Winning level 2 with 40
    // stores the record and opens level 3, yet the highest level stays 2, because it follows the
    // level won and not the one opened. A replay of level 1 replaces 50 by the newer 45. Level 9
    // has no record, so the list is written out unchanged.
    const std::vector<Case> cases = {
        {.name = "middle level", .won = MapData(2, 1, 1, 40), .saved = "+1-1-50+1-1-40+1-0-0", .maxUserLevel = 2},
        {.name = "last level opens nothing",
         .won = MapData(3, 1, 1, 33),
         .saved = "+1-1-50+1-0-0+1-1-33",
         .maxUserLevel = 3},
        {.name = "replay below the highest keeps it",
         .won = MapData(1, 1, 1, 45),
         .saved = "+1-1-45+1-0-0+0-0-0",
         .maxUserLevel = 2},
        {.name = "no record only saves", .won = MapData(9, 1, 1, 5), .saved = "+1-1-50+1-0-0+0-0-0", .maxUserLevel = 2},
    };
    MakeConfig(3);
    SceneManager* manager = MakeSceneManager();
    for (const Case& c : cases) {
        // SavePoint changes the records and the highest level, so both are put back before each
        // case.
        manager->AllMapData = {MapData(1, 1, 1, 50), MapData(2, 1, 0, 0), MapData(3, 0, 0, 0)};
        // The shared starting list has the last level locked; the case that wins it needs it open.
        if (c.won.Level == 3) manager->AllMapData[2].IsLock = false;
        manager->MaxUserLevel = 2;
        manager->CurrentMapData = c.won;
        manager->SavePoint();
        EXPECT_EQ(Preferences::GetString("USER_DATA"), c.saved) << c.name;
        EXPECT_EQ(manager->MaxUserLevel, c.maxUserLevel) << c.name;
    }
}

TEST_F(ProgressTest, LaddersStartAgainAtOne)
{
    struct Case {
        const char* key;
        void (SceneManager::*advance)();
        int before;  // -1: absent
        int after;
    };
    // The hint ladder runs from 1 to 5 and the daily one from 1 to 6. An absent key counts as 0
    // and steps to 1; the top value, or one beyond it such as 9, goes back to 1.
    const std::vector<Case> cases = {
        {.key = "HINT_LEVEL", .advance = &SceneManager::SetHintLevel, .before = -1, .after = 1},
        {.key = "HINT_LEVEL", .advance = &SceneManager::SetHintLevel, .before = 4, .after = 5},
        {.key = "HINT_LEVEL", .advance = &SceneManager::SetHintLevel, .before = 5, .after = 1},
        {.key = "HINT_LEVEL", .advance = &SceneManager::SetHintLevel, .before = 9, .after = 1},
        {.key = "DAILY_GIFT", .advance = &SceneManager::SetCurrentDaily, .before = -1, .after = 1},
        {.key = "DAILY_GIFT", .advance = &SceneManager::SetCurrentDaily, .before = 5, .after = 6},
        {.key = "DAILY_GIFT", .advance = &SceneManager::SetCurrentDaily, .before = 6, .after = 1},
    };
    SceneManager* manager = MakeSceneManager();
    for (const Case& c : cases) {
        // Without this, the value left by the case before would stand in for an absent key.
        Preferences::DeleteKey(c.key);
        if (c.before >= 0) Preferences::SetInt(c.key, c.before);
        (manager->*c.advance)();
        EXPECT_EQ(Preferences::GetInt(c.key), c.after) << c.key << " from " << c.before;
    }
}

TEST_F(ProgressTest, SwitchesFlipBetweenOnAndOff)
{
    struct Case {
        const char* key;
        // Reads the switch without changing it; flip below changes it and returns the new state.
        bool (SceneManager::*check)();
        bool (SceneManager::*flip)();
    };
    const std::vector<Case> cases = {
        {.key = "BG_SOUND", .check = &SceneManager::CheckSoundBg, .flip = &SceneManager::OnOffBg},
        {.key = "EFFECT_SOUND", .check = &SceneManager::CheckSoundEffect, .flip = &SceneManager::OnOffEffect},
        {.key = "LIGHT", .check = &SceneManager::CheckLight, .flip = &SceneManager::OnOffLight},
        {.key = "SHUFFLE", .check = &SceneManager::CheckShuffle, .flip = &SceneManager::OnOffShuffle},
    };
    SceneManager* manager = MakeSceneManager();
    for (const Case& c : cases) {
        EXPECT_TRUE((manager->*c.check)()) << c.key << " is on when absent";
        EXPECT_FALSE((manager->*c.flip)()) << c.key;
        // The stored number runs against the returned state: 1 means off, and 0, like an absent
        // key, means on.
        EXPECT_EQ(Preferences::GetInt(c.key), 1) << c.key;
        EXPECT_FALSE((manager->*c.check)()) << c.key;
        EXPECT_TRUE((manager->*c.flip)()) << c.key;
        EXPECT_EQ(Preferences::GetInt(c.key), 0) << c.key;
        Preferences::SetInt(c.key, 3);  // any other value counts as off and flips to on
        EXPECT_TRUE((manager->*c.flip)()) << c.key;
    }
}

TEST_F(ProgressTest, TipSwitchToggles)
{
    SceneManager* manager = MakeSceneManager();
    EXPECT_TRUE(manager->IsOffTip());
    EXPECT_EQ(Preferences::GetString("TIP_DATA"), "FALSE");
    // Each call swaps the stored text, so the checks below depend on how many calls came before.
    manager->SetTip();
    EXPECT_EQ(Preferences::GetString("TIP_DATA"), "TRUE");
    EXPECT_TRUE(manager->IsOffTip());
    manager->SetTip();
    EXPECT_EQ(Preferences::GetString("TIP_DATA"), "FALSE");

    Preferences::DeleteKey("TIP_DATA");
    // An absent key acts like a stored "TRUE": the first toggle ends on "FALSE".
    manager->SetTip();  // the very first call on a fresh install
    EXPECT_EQ(Preferences::GetString("TIP_DATA"), "FALSE");
}

TEST_F(ProgressTest, GiftBoxTimeReadsBackAndDamageMeansReady)
{
    SceneManager* manager = MakeSceneManager();
    manager->SetLastTimeReceiveGift();
    // Exact equality holds because the test clock stands still between the two calls.
    EXPECT_EQ(manager->GetLastTimeReceiveGift(), engine::WallClock::Now().ticks + 288'000'000'000);
    // The whole text has to be a number in range: a trailing letter or a leading space is refused,
    // so "12x" does not read as 12. The result 0 is a time long past, which makes the gift ready.
    for (const char* stored : {"abc", "", "12x", " 12", "99999999999999999999999"}) {
        Preferences::SetString("TIMEGIFT", stored);
        EXPECT_EQ(manager->GetLastTimeReceiveGift(), 0) << stored;
    }
    Preferences::SetInt("TIMEGIFT", 5);  // another type reads as empty
    EXPECT_EQ(manager->GetLastTimeReceiveGift(), 0);
}

TEST_F(ProgressTest, DailyGiftIsReadyAfterAWholeDay)
{
    SceneManager* manager = MakeSceneManager();
    // With no date stored yet the gift is ready.
    EXPECT_TRUE(manager->CheckDailyGift());
    manager->SetDailyGift();
    EXPECT_FALSE(manager->CheckDailyGift());
    // One second short of a day, 86399 seconds, is still too early. The step below adds the last
    // second to the moved clock and reaches exactly 86400, which counts.
    engine::WallClock::SetLocal(engine::WallClock::Now().AddSeconds(24 * 3600 - 1));
    EXPECT_FALSE(manager->CheckDailyGift());
    engine::WallClock::SetLocal(engine::WallClock::Now().AddSeconds(1));
    EXPECT_TRUE(manager->CheckDailyGift());

    // A word, a month 13 with day 40 and a date in another order cannot be read as a date; each
    // leaves the gift ready rather than blocked.
    for (const char* stored : {"yesterday", "2026-13-40 10:00:00", "14/03/2026"}) {
        Preferences::SetString("DAILY", stored);
        EXPECT_TRUE(manager->CheckDailyGift()) << stored;
    }
}

TEST_F(ProgressTest, HintsAddUpWithinRange)
{
    Config* config = MakeConfig(3);
    config->VideosGift = 3;
    SceneManager* manager = MakeSceneManager();
    // No frame has run, so the count starts at 0 and not at the 5 of a fresh start: 0 + 2 - 1 = 1,
    // and the closed video adds VideosGift for 4.
    manager->AddHint(2);
    manager->AddHint(-1);
    EXPECT_EQ(manager->GetHint(), 1);
    manager->HandleOnRewardedVideoAdClosed();
    EXPECT_EQ(manager->GetHint(), 4);
    // 4 + INT_MAX would overflow an int, so the sum is held at INT_MAX.
    manager->AddHint(INT_MAX);
    EXPECT_EQ(manager->GetHint(), INT_MAX);
}

TEST_F(ProgressTest, BackActionGoesToTheStageScreenWhenItShows)
{
    SceneManager* manager = MakeSceneManager();
    bool showing = false;
    int backs = 0;
    // The flag is captured by reference, so setting it later changes the answer without a new
    // callback.
    manager->isStageShowing = [&] { return showing; };
    manager->stageBack = [&] { ++backs; };
    manager->OnButtonBackNativeClick();
    EXPECT_EQ(backs, 0);
    showing = true;
    manager->OnButtonBackNativeClick();
    EXPECT_EQ(backs, 1);
}

}  // namespace
