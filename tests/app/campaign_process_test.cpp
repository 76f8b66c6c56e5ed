#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "support/GameProcess.h"
#include "support/SystemLanguage.h"

using nlohmann::json;
using testsupport::ChildProcess;

namespace {

// The campaign as a player goes through it in the real binary: the launcher, the level map and
// its buttons, the start pop-up, the world cards and the level pages.
class CampaignProcessTest : public testsupport::GameProcessTest {
protected:
    // The player here reads English; the start pop-up names its level in the system language.
    testsupport::SystemLanguage english_ = testsupport::SystemLanguage::English();
    // Progress records with levels 1..cleared won (three stars, 60 s), the next one open.
    static std::string Progress(int cleared)
    {
        std::string records;
        for (int level = 1; level <= 600; ++level)
            records += level <= cleared ? "+1-3-60" : level == cleared + 1 ? "+1-0-0" : "+0-0-0";
        return records;
    }
    static void SetProgress(ChildProcess& p, int cleared)
    {
        EXPECT_TRUE(Ask(p, "pref set string USER_DATA " + Progress(cleared))["ok"]);
        EXPECT_TRUE(Ask(p, "pref set int next_level " + std::to_string(cleared + 1))["ok"]);
    }
    static double Distance(const json& a, const json& b)
    {
        return std::hypot(a["x"].get<double>() - b["x"].get<double>(), a["y"].get<double>() - b["y"].get<double>());
    }
    // Wins level `level`, started as its button and start pop-up would, and goes home to the map.
    static void WinAndGoHome(ChildProcess& p, int level)
    {
        Start(p, level);
        EXPECT_EQ(WinRound(p)["status"], "Win");
        EXPECT_TRUE(Ask(p, "press WinPopup.onButtonHomeClick")["ok"]);
    }
    static bool Visible(ChildProcess& p, const std::string& path)
    {
        json found = Ask(p, "find " + path);
        return found["exists"] == true && found["active"] == true && found["visible"] == true;
    }
};

TEST_F(CampaignProcessTest, AFreshInstallPlaysLevelOneFromTheMapAndComesBackToLevelTwo)
{
    ChildProcess game;
    ASSERT_TRUE(game.Start(Args()));
    Launch(game);
    json map = Ask(game, "map");
    ASSERT_TRUE(map["ok"]) << map.dump();
    EXPECT_EQ(map["now"], 1);
    json one = MapButton(map, 1);
    ASSERT_FALSE(one.is_null()) << map.dump();
    EXPECT_EQ(one["state"], "current");
    EXPECT_EQ(one["shine"], true);
    EXPECT_EQ(MapButton(map, 2)["state"], "locked");
    ASSERT_TRUE(map.contains("avatar"));
    EXPECT_LT(Distance(map["avatar"], one), 200);

    EXPECT_TRUE(TapAt(game, one)["ok"]);
    Ask(game, "wait 1");
    EXPECT_EQ(Ask(game, "text MainCanvas/Popups/StartGamePopup/Ribbon/Title")["text"], "Level 1");
    EXPECT_EQ(Ask(game, "text MainCanvas/Popups/StartGamePopup/Time")["text"], "-- : --");
    EXPECT_TRUE(Visible(game, "MainCanvas/Popups/StartGamePopup/RewardBox"));
    EXPECT_TRUE(Ask(game, "press StartGamePopup.OnPlayButtonPressed")["ok"]);
    Ask(game, "wait 1.5");
    json board = Ask(game, "board");
    EXPECT_EQ(board["level"], 1);
    EXPECT_EQ(board["status"], "Normal");

    EXPECT_EQ(WinRound(game)["status"], "Win");
    EXPECT_TRUE(Ask(game, "press WinPopup.onButtonHomeClick")["ok"]);
    Ask(game, "wait 3");  // the avatar's walk
    map = Ask(game, "map");
    EXPECT_EQ(map["now"], 2);
    EXPECT_EQ(map["pre"], 1);
    json two = MapButton(map, 2);
    ASSERT_FALSE(two.is_null()) << map.dump();
    EXPECT_EQ(two["state"], "current");
    EXPECT_EQ(MapButton(map, 1)["state"], "played");
    EXPECT_GE(MapButton(map, 1)["stars"].get<int>(), 1);
    EXPECT_LT(Distance(map["avatar"], two), 200);
    // The top bar counts the levels won, and beside the star the stars earned.
    EXPECT_EQ(Ask(game, "text MainCanvas/StageScreen/TopBar/Lobster")["text"], "1");
    const int stars = Ask(game, "pref get num_stars")["value"].get<int>();
    EXPECT_GE(stars, 1);
    EXPECT_EQ(Ask(game, "text MainCanvas/StageScreen/TopBar/Stars")["text"], std::to_string(stars));
}

// The map stays up under the rounds: a win followed by Next and then leaving the next round must
// find the map drawn for that win, not as it was before it.
TEST_F(CampaignProcessTest, LeavingTheRoundAfterAWinsNextShowsThatWinOnTheMap)
{
    ChildProcess game;
    ASSERT_TRUE(game.Start(Args()));
    Launch(game);
    Start(game, 1);
    EXPECT_EQ(WinRound(game)["status"], "Win");
    EXPECT_TRUE(Ask(game, "press WinGameController.OnNextLevel")["ok"]);
    Ask(game, "wait 1.5");
    EXPECT_EQ(Ask(game, "board")["level"], 2);
    EXPECT_TRUE(Ask(game, "back")["ok"]);
    Ask(game, "wait 1");
    EXPECT_TRUE(Ask(game, "press ExitGamePopup.OnExitClick")["ok"]);
    Ask(game, "wait 3");  // the avatar's walk
    json map = Ask(game, "map");
    EXPECT_EQ(map["now"], 2);
    EXPECT_EQ(MapButton(map, 2)["state"], "current") << map.dump();
    EXPECT_EQ(MapButton(map, 1)["state"], "played") << map.dump();
    EXPECT_GE(MapButton(map, 1)["stars"].get<int>(), 1);
    EXPECT_EQ(Ask(game, "text MainCanvas/StageScreen/TopBar/Lobster")["text"], "1");
}

TEST_F(CampaignProcessTest, OnlyTheFrontiersWinMovesItAndAReplayShowsTheOlderLevel)
{
    ChildProcess game;
    ASSERT_TRUE(game.Start(Args()));
    // 56 levels cleared puts the frontier at 57, which leaves level 30 as an already won level to
    // replay.
    SetProgress(game, 56);
    Launch(game);
    EXPECT_EQ(Ask(game, "map")["now"], 57);

    // An older level won: the frontier stays, the view goes back to the level played.
    WinAndGoHome(game, 30);
    Ask(game, "wait 1");
    EXPECT_EQ(Ask(game, "pref get next_level")["value"], 57);
    // The log line shows that the map was asked to jump to level 30; the button checks below show
    // that it really ended up there.
    EXPECT_TRUE(LogHas(game, "##########_mapList.JumpLevel30"));
    json map = Ask(game, "map");
    EXPECT_EQ(map["now"], 57);
    EXPECT_FALSE(MapButton(map, 30).is_null()) << map.dump();
    // A null button for 57 means the frontier is out of view, although "now" still names it.
    EXPECT_TRUE(MapButton(map, 57).is_null()) << map.dump();

    // The frontier won: it moves on, and the map shows the new one.
    WinAndGoHome(game, 57);
    Ask(game, "wait 3");
    EXPECT_EQ(Ask(game, "pref get next_level")["value"], 58);
    map = Ask(game, "map");
    EXPECT_EQ(map["now"], 58);
    EXPECT_EQ(MapButton(map, 58)["state"], "current");
    EXPECT_EQ(MapButton(map, 57)["state"], "played");
}

TEST_F(CampaignProcessTest, AFakerLevelPastTheLastLayoutKeepsItsRealLevelAcrossRestarts)
{
    int real = 0;
    for (int run = 0; run < 2; ++run) {
        ChildProcess game;
        ASSERT_TRUE(game.Start(Args()));
        if (run == 0) EXPECT_TRUE(Ask(game, "pref set int next_level 605")["ok"]);
        Launch(game);
        json button = MapButton(Ask(game, "map"), 605);
        ASSERT_FALSE(button.is_null());
        EXPECT_EQ(button["faker"], true);
        EXPECT_TRUE(TapAt(game, button)["ok"]);
        Ask(game, "wait 1");
        EXPECT_EQ(Ask(game, "text MainCanvas/Popups/StartGamePopup/Ribbon/Title")["text"], "Level 605");
        EXPECT_TRUE(Ask(game, "press StartGamePopup.OnPlayButtonPressed")["ok"]);
        Ask(game, "wait 1.5");
        int level = Ask(game, "board")["level"];
        EXPECT_GE(level, 100);
        EXPECT_LE(level, 600);
        if (run == 0) real = level;
        EXPECT_EQ(level, real) << "run " << run;
    }
}

TEST_F(CampaignProcessTest, WorldCardOneOpensExactlyWhenTheFirstSixtyAreClearedAndItsPageStartsALevel)
{
    const std::string world1 = "MainCanvas/StageScreen/Worlds/WorldsPanel/View/MapBox/World1";
    {
        ChildProcess game;
        ASSERT_TRUE(game.Start(Args()));
        SetProgress(game, 59);
        Launch(game);
        EXPECT_TRUE(Ask(game, "press MapStageController.OnWorldsClick")["ok"]);
        Ask(game, "wait 1");
        EXPECT_TRUE(Visible(game, world1 + "/LockText"));
        EXPECT_EQ(Ask(game, "text " + world1 + "/LockText/Lock")["text"], "1 level to unlock");
        EXPECT_TRUE(Ask(game, "tap " + world1)["ok"]);
        Ask(game, "wait 0.5");
        json stage = Ask(game, "inspect MainCanvas/StageScreen")["components"][1];
        EXPECT_EQ(stage["blockShown"], true) << stage.dump();
        EXPECT_TRUE(Ask(game, "press MapStageController.OnHideBlock")["ok"]);
        EXPECT_TRUE(Ask(game, "press MapStageController.OnCloseWorldsClick")["ok"]);

        WinAndGoHome(game, 60);
        Ask(game, "wait 1");
        EXPECT_TRUE(Ask(game, "press MapStageController.OnWorldsClick")["ok"]);
        Ask(game, "wait 1");
        EXPECT_FALSE(Visible(game, world1 + "/LockText"));
        EXPECT_EQ(Ask(game, "text " + world1 + "/So/SoNumber")["text"], "0/60");
    }
    // The next start opens the new world on the page of the player's level, whose first cell is 61.
    ChildProcess game;
    ASSERT_TRUE(game.Start(Args()));
    Launch(game);
    EXPECT_TRUE(Ask(game, "press MapStageController.OnWorldsClick")["ok"]);
    Ask(game, "wait 1");
    EXPECT_TRUE(Ask(game, "tap " + world1)["ok"]);
    Ask(game, "wait 1");
    json screens = Ask(game, "screens")["screens"];
    EXPECT_NE(std::find(screens.begin(), screens.end(), "LevelPages"), screens.end()) << screens.dump();
    const std::string cell = "MainCanvas/LevelPages/ScrollRect/ScrollView/Page1/0";
    ASSERT_TRUE(Visible(game, cell));
    EXPECT_TRUE(Ask(game, "tap " + cell)["ok"]);
    Ask(game, "wait 1.5");
    json board = Ask(game, "board");
    EXPECT_EQ(board["level"], 61);
    EXPECT_EQ(board["status"], "Normal");
}

TEST_F(CampaignProcessTest, WithoutLivesALevelOffersTheirRefillForAVideo)
{
    ChildProcess game;
    ASSERT_TRUE(game.Start(Args()));
    // Set before Launch, so the map comes up with no lives left.
    EXPECT_TRUE(Ask(game, "pref set int num_lives 0")["ok"]);
    Launch(game);
    EXPECT_TRUE(TapAt(game, MapButton(Ask(game, "map"), 1))["ok"]);
    Ask(game, "wait 1");
    EXPECT_TRUE(Visible(game, "MainCanvas/Popups/BuyLivesPopup"));
    // The lives pop-up must replace the start pop-up, not lie on top of it.
    EXPECT_FALSE(Ask(game, "find MainCanvas/Popups/StartGamePopup")["exists"]);
    EXPECT_TRUE(Ask(game, "press BuyLivesPopup.OnRefillClick")["ok"]);
    // The refill is not immediate after the press; the count and the closed pop-up are read only
    // after this wait.
    Ask(game, "wait 2");
    EXPECT_EQ(Ask(game, "pref get num_lives")["value"], 5);
    EXPECT_FALSE(Ask(game, "find MainCanvas/Popups/BuyLivesPopup")["exists"]);
    // With lives again, the same button opens the level.
    EXPECT_TRUE(TapAt(game, MapButton(Ask(game, "map"), 1))["ok"]);
    Ask(game, "wait 1");
    EXPECT_TRUE(Visible(game, "MainCanvas/Popups/StartGamePopup"));
}

TEST_F(CampaignProcessTest, TheBackKeyAsksBeforeLeavingARoundThenLeavesTheMapThenTheGame)
{
    ChildProcess game;
    ASSERT_TRUE(game.Start(Args()));
    Launch(game);
    Start(game, 1);
    // In a round back asks, as the settings' Exit does; back again stays in the round.
    EXPECT_TRUE(Ask(game, "back")["ok"]);
    Ask(game, "wait 1");
    EXPECT_TRUE(Visible(game, "MainCanvas/Popups/ExitGamePopup"));
    EXPECT_TRUE(Ask(game, "back")["ok"]);
    Ask(game, "wait 1");
    EXPECT_FALSE(Ask(game, "find MainCanvas/Popups/ExitGamePopup")["exists"]);
    json screens = Ask(game, "screens")["screens"];
    EXPECT_NE(std::find(screens.begin(), screens.end(), "PlayGame"), screens.end()) << screens.dump();
    EXPECT_EQ(Ask(game, "pref get num_lives")["value"], 5);

    // Leaving costs a life, whichever way it was asked.
    EXPECT_TRUE(Ask(game, "back")["ok"]);
    Ask(game, "wait 1");
    EXPECT_TRUE(Ask(game, "press ExitGamePopup.OnExitClick")["ok"]);
    Ask(game, "wait 0.5");
    EXPECT_EQ(Ask(game, "pref get num_lives")["value"], 4);
    screens = Ask(game, "screens")["screens"];
    EXPECT_EQ(std::find(screens.begin(), screens.end(), "PlayGame"), screens.end()) << screens.dump();
    EXPECT_NE(std::find(screens.begin(), screens.end(), "StageScreen"), screens.end()) << screens.dump();

    EXPECT_TRUE(Ask(game, "back")["ok"]);
    Ask(game, "wait 0.5");
    screens = Ask(game, "screens")["screens"];
    EXPECT_NE(std::find(screens.begin(), screens.end(), "HomeScreen"), screens.end()) << screens.dump();
    EXPECT_EQ(std::find(screens.begin(), screens.end(), "StageScreen"), screens.end()) << screens.dump();

    Ask(game, "back");  // the home screen's back closes the game
    EXPECT_EQ(game.Wait(), 0);
}

}  // namespace
