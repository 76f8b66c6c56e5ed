/*
 * Runs the headless game binary as a child process and checks the theme and settings screens
 * through text commands and their JSON answers. Each test walks to a screen, presses or taps its
 * controls, then compares stored preferences with what components and the dealt board report.
 * Tests about persistence run a game in an inner block, quit it and start a second one that must
 * find the stored values. A command has to be answered before its effect is read, and waits let
 * game time pass before a board is examined.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "support/GameProcess.h"

using nlohmann::json;
using testsupport::ChildProcess;

namespace {

// The theme and settings screens in the real game binary, headless, with restarts over one data folder.
class ThemeProcessTest : public testsupport::GameProcessTest {
protected:
    // Starts the game; `extra` arguments after the common ones.
    void Open(ChildProcess& p, std::vector<std::string> extra = {}) const { ASSERT_TRUE(p.Start(Args(extra))); }
    // Sends a command that must succeed. The ASSERT leaves only this helper, so a refused command
    // marks the test failed while the calling test carries on with its next line.
    static void Ok(ChildProcess& p, const std::string& line)
    {
        json answer = Ask(p, line);
        ASSERT_TRUE(answer["ok"]) << line << ": " << answer.dump();
    }
    // From the launcher (consent, play) to the home screen.
    static void ToHome(ChildProcess& p)
    {
        Launch(p);
        Ok(p, "press MapStageController.OnBackClick");
        Ok(p, "wait 0.5");
    }
    // Converts the answer's JSON array to strings; an answer without such an array makes the
    // conversion throw, which fails the test.
    static std::vector<std::string> Screens(ChildProcess& p) { return Ask(p, "screens")["screens"]; }
    static bool Showing(ChildProcess& p, const std::string& screen)
    {
        auto screens = Screens(p);
        return std::find(screens.begin(), screens.end(), screen) != screens.end();
    }
    // Stays JSON so that a key without a value can be compared as well, instead of throwing in a
    // conversion to a number.
    static json Pref(ChildProcess& p, const std::string& key) { return Ask(p, "pref get " + key)["value"]; }
    // Starts the given level and gives it 1.2 seconds before taking the snapshot, so callers read
    // the new round and not the one before it.
    static json Board(ChildProcess& p, int level)
    {
        Ok(p, "level " + std::to_string(level));
        Ok(p, "wait 1.2");
        return Ask(p, "board");
    }
};

// Level 2 is dealt before and after the choice, so the tile set is what differs between the two
// boards: 0 at first, then 4.
TEST_F(ThemeProcessTest, AChosenTileSetDealsTheNextBoardAndTheChoicesSurviveARestart)
{
    {
        ChildProcess game;
        Open(game);
        ToHome(game);
        EXPECT_EQ(Board(game, 2)["tileSet"], 0) << "a fresh install deals set 0";
        Ok(game, "quit");
    }
    {
        ChildProcess game;
        Open(game);
        ToHome(game);
        Ok(game, "press HomeController.OnThemeClick");
        // ASSERT, because the presses below mean nothing unless the theme screen is up.
        ASSERT_TRUE(Showing(game, "ThemeScreen"));
        Ok(game, "press ThemeController.OnTileClick 4");
        Ok(game, "press ThemeController.OnBgClick 3");
        json theme = Component(game, "MainCanvas/ThemeScreen", "ThemeController");
        EXPECT_EQ(theme["currentTile"], 4);
        EXPECT_EQ(theme["currentBg"], 3);
        EXPECT_EQ(Pref(game, "TILES"), 4);
        // The picture behind the screens changes at once.
        EXPECT_EQ(Component(game, "MainCanvas/Background", "ThemeBackground")["background"], "Backgrounds/3");
        Ok(game, "press ThemeController.OnBackClick");
        EXPECT_TRUE(Showing(game, "HomeScreen"));
        EXPECT_FALSE(Showing(game, "ThemeScreen"));
        EXPECT_EQ(Board(game, 2)["tileSet"], 4);
        // The round covers the screens beneath it with the same picture.
        EXPECT_EQ(Component(game, "MainCanvas/PlayGame/Background", "Image")["sprite"], "Backgrounds/3");
        Ok(game, "quit");
    }
    ChildProcess game;
    // Goes straight into a level, without home or theme screen, so the stored choice has to take
    // effect from startup alone.
    Open(game, {"--level", "5"});
    Ok(game, "wait 1.2");
    EXPECT_EQ(Ask(game, "board")["tileSet"], 4) << "the choice survives a restart";
    EXPECT_EQ(Component(game, "MainCanvas/Background", "ThemeBackground")["background"], "Backgrounds/3");
    EXPECT_EQ(Component(game, "MainCanvas/PlayGame/Background", "Image")["sprite"], "Backgrounds/3");
    Ok(game, "quit");
}

TEST_F(ThemeProcessTest, TheSettingsSwitchesStoreApplyAndSurviveARestart)
{
    {
        ChildProcess game;
        Open(game);
        ToHome(game);
        Ok(game, "press HomeController.OnSettingClick");
        ASSERT_TRUE(Showing(game, "SettingScreen"));
        // Music goes off alone; the sound effects stay on.
        Ok(game, "tap MainCanvas/SettingScreen/Panel/Rows/BG_SOUND");
        // The stored value is inverted: 1 means switched off, and 0 or no value means on.
        EXPECT_EQ(Pref(game, "BG_SOUND"), 1);
        EXPECT_NE(Pref(game, "EFFECT_SOUND"), 1) << "absent or 0: the effects are on";
        EXPECT_EQ(Component(game, "SoundManager/BackgroundMusic", "AudioSource")["volume"], 0.0);
        // Muting leaves the stored volume alone; silence comes from the switch, so the old level
        // is still there when music returns.
        EXPECT_EQ(Pref(game, "SOUND_VOLUME"), 1.0);
        // The effects go off alone; the click of that tap already plays at volume 0.
        Ok(game, "tap MainCanvas/SettingScreen/Panel/Rows/EFFECT_SOUND");
        EXPECT_EQ(Pref(game, "EFFECT_SOUND"), 1);
        EXPECT_EQ(Pref(game, "BG_SOUND"), 1);
        EXPECT_EQ(Component(game, "SoundManager/Click", "AudioSource")["volume"], 0.0);
        Ok(game, "tap MainCanvas/SettingScreen/Panel/Rows/EFFECT_SOUND");
        // Switching back on writes 0 and does not have to remove the key.
        EXPECT_EQ(Pref(game, "EFFECT_SOUND"), 0);
        Ok(game, "tap MainCanvas/SettingScreen/Panel/Rows/LIGHT");
        EXPECT_EQ(Pref(game, "LIGHT"), 1);
        EXPECT_EQ(Component(game, "MainCanvas/Background", "ThemeBackground")["dimmed"], true);
        json rows = Component(game, "MainCanvas/SettingScreen", "SettingController")["rows"];
        // Rows hold "is on", the reverse of the stored values: BG_SOUND and LIGHT were switched
        // off and read false, while EFFECT_SOUND, tapped twice, and the row not tapped read true.
        EXPECT_EQ(rows, json::parse("[false,true,false,true]"));
        // A row has two pictures, and the side that doesn't apply is greyed: with music off, On
        // takes its disabled sprite and Off its normal one.
        EXPECT_EQ(Component(game, "MainCanvas/SettingScreen/Panel/Rows/BG_SOUND/On", "Image")["sprite"],
                  "UI/setting_on_disabled");
        EXPECT_EQ(Component(game, "MainCanvas/SettingScreen/Panel/Rows/BG_SOUND/Off", "Image")["sprite"],
                  "UI/setting_off");
        Ok(game, "press SettingController.OnBackClick");
        EXPECT_TRUE(Showing(game, "HomeScreen"));
        Ok(game, "quit");
    }
    ChildProcess game;
    Open(game, {"--level", "3"});
    Ok(game, "wait 1.5");
    EXPECT_EQ(Component(game, "SoundManager/BackgroundMusic", "AudioSource")["volume"], 0.0) << "music stays off";
    EXPECT_EQ(Component(game, "MainCanvas/Background", "ThemeBackground")["dimmed"], true);
    Ok(game, "quit");
}

TEST_F(ThemeProcessTest, ThePlayScreensSettingsEntryOpensTheSettingsAndReturnsToTheRound)
{
    ChildProcess game;
    Open(game, {"--level", "3"});
    Ok(game, "wait 1.2");
    Ok(game, "press PlayGameController.OnShuffleClick");  // the button works before the switch
    Ok(game, "wait 1");
    // The first shuffle reached its goal: its card is acknowledged first.
    EXPECT_TRUE(Ask(game, "find AchievementPopUp")["visible"]);
    Ok(game, "press AchievementController.onButtonOkClick");
    Ok(game, "press PlayGameController.OnSettingClick");
    EXPECT_TRUE(Showing(game, "SettingScreen"));
    EXPECT_FALSE(Showing(game, "PlayGame")) << "the play screen steps aside";
    // The round must be paused and not ended, since the same board is expected back after the
    // settings close.
    EXPECT_EQ(Ask(game, "board")["status"], "Pause");
    EXPECT_EQ(Component(game, "MainCanvas/SettingScreen", "SettingController")["isPlayGame"], true);
    Ok(game, "tap MainCanvas/SettingScreen/Panel/Rows/SHUFFLE");
    EXPECT_EQ(Pref(game, "SHUFFLE"), 1);

    Ok(game, "press SettingController.OnBackClick");
    EXPECT_TRUE(Showing(game, "PlayGame"));
    EXPECT_FALSE(Showing(game, "SettingScreen"));
    json board = Ask(game, "board");
    EXPECT_EQ(board["status"], "Normal") << "the round goes on";
    EXPECT_EQ(board["level"], 3);
    // Copied before the wait to compare with later: from 10, the clock must read at least 12 after
    // 2.1 seconds, the extra tenth being slack.
    int time = board["time"];
    Ok(game, "wait 2.1");
    EXPECT_GE(Ask(game, "board")["time"].get<int>(), time + 2) << "its clock runs again";
    EXPECT_EQ(Component(game, "MainCanvas/PlayGame/BtnList/ShuffleBtn", "Button")["interactable"], false);
    EXPECT_EQ(Component(game, "MainCanvas/PlayGame/BtnList/ShuffleBtn", "Image")["sprite"], "UI/shuffle_disabled");
    // Uses Ask and not Ok because the refusal is the expected result: a disabled button must
    // reject the press.
    EXPECT_FALSE(Ask(game, "press PlayGameController.OnShuffleClick")["ok"]);

    // The switch holds for the next board too, and switching it on again brings the button back.
    Board(game, 4);
    EXPECT_EQ(Component(game, "MainCanvas/PlayGame/BtnList/ShuffleBtn", "Button")["interactable"], false);
    Ok(game, "press PlayGameController.OnSettingClick");
    Ok(game, "tap MainCanvas/SettingScreen/Panel/Rows/SHUFFLE");
    Ok(game, "press SettingController.OnBackClick");
    // The press is itself the check, as Ok fails while the button is still disabled.
    Ok(game, "press PlayGameController.OnShuffleClick");
    Ok(game, "quit");
}

TEST_F(ThemeProcessTest, StoredThemeValuesOutOfRangeFallBackWithoutLosingThem)
{
    {
        ChildProcess game;
        Open(game);
        // Written by a first run that quits at once, so the second run meets the bad values while
        // starting up.
        Ok(game, "pref set int TILES 42");
        Ok(game, "pref set int BACKGROUND -3");
        Ok(game, "quit");
    }
    ChildProcess game;
    Open(game);
    ToHome(game);
    EXPECT_EQ(Component(game, "MainCanvas/Background", "ThemeBackground")["background"], "Backgrounds/0");
    Ok(game, "press HomeController.OnThemeClick");
    json theme = Component(game, "MainCanvas/ThemeScreen", "ThemeController");
    // Values are pulled to the nearest end of the range: 42 becomes 6, the last tile set, and -3
    // becomes background 0.
    EXPECT_EQ(theme["currentTile"], 6);
    EXPECT_EQ(theme["currentBg"], 0);
    EXPECT_EQ(Pref(game, "TILES"), 42) << "only a choice rewrites the stored value";
    Ok(game, "press ThemeController.OnBackClick");
    EXPECT_EQ(Board(game, 2)["tileSet"], 6);
    // Dumping the array to one text lets the search succeed whichever log line holds the warning.
    json log = Ask(game, "log 400")["lines"];
    EXPECT_NE(log.dump().find("TILES holds 42"), std::string::npos);
    EXPECT_NE(log.dump().find("BACKGROUND holds -3"), std::string::npos);
    Ok(game, "quit");
}

}  // namespace
