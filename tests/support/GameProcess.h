#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/ChildProcess.h"

namespace testsupport {

// A fixture for end-to-end tests of the real game binary, headless, through its driver: a data
// folder of its own, rounds started by `level N` and won by tapping free pairs at their places.
class GameProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dataDir =
            std::filesystem::temp_directory_path() / ("mahjong_e2e_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir);
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }

    std::vector<std::string> Args(std::vector<std::string> extra = {}) const
    {
        std::vector<std::string> args = {std::string(MAHJONG_BIN_DIR) + "/mahjong",
                                         "--headless",
                                         "--data-dir",
                                         dataDir.string(),
                                         "--seed",
                                         "7",
                                         "--clock",
                                         "2026-12-23T10:00:00"};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }
    static nlohmann::json Ask(ChildProcess& p, const std::string& line)
    {
        nlohmann::json j = nlohmann::json::parse(p.Ask(line), nullptr, false);
        if (j.is_discarded()) return nlohmann::json{{"ok", false}, {"error", "no answer to '" + line + "'"}};
        return j;
    }
    // Starts level `level` and waits out the loading screen.
    static nlohmann::json Start(ChildProcess& p, int level)
    {
        nlohmann::json started = Ask(p, "level " + std::to_string(level));
        EXPECT_TRUE(started["ok"]) << started.dump();
        Ask(p, "wait 1.2");
        return Ask(p, "board");
    }
    // The first free pair on the board, in tile order: two tile objects of the same face.
    static std::optional<std::pair<nlohmann::json, nlohmann::json>> FreePair(const nlohmann::json& board)
    {
        std::map<int, nlohmann::json> seen;
        for (const nlohmann::json& t : board["tiles"]) {
            if (!t["onBoard"].get<bool>() || !t["free"].get<bool>()) continue;
            int face = t["face"];
            if (seen.count(face)) return std::make_pair(seen[face], t);
            seen[face] = t;
        }
        return std::nullopt;
    }
    static nlohmann::json TapTile(ChildProcess& p, const nlohmann::json& tile) { return TapAt(p, tile); }
    static nlohmann::json TileNamed(const nlohmann::json& board, const std::string& name)
    {
        for (const nlohmann::json& t : board["tiles"])
            if (t["name"] == name) return t;
        return nlohmann::json();
    }
    static std::multiset<int> FacesOnBoard(const nlohmann::json& board)
    {
        std::multiset<int> faces;
        for (const nlohmann::json& t : board["tiles"])
            if (t["onBoard"].get<bool>()) faces.insert(t["face"].get<int>());
        return faces;
    }
    static int OnBoard(const nlohmann::json& board) { return int(FacesOnBoard(board).size()); }
    // Switches the launcher's consent on; a consent given in an earlier run is already on and stays.
    static void AgreeToPrivacy(ChildProcess& p)
    {
        const std::string path = "HomeCanvas/PrivacyRow/PrivacyPolicy";
        if (Component(p, path, "Toggle").value("isOn", false)) return;
        EXPECT_TRUE(Ask(p, "tap " + path)["ok"]);
    }
    // From the launcher of a fresh start: consent, Play, and the wait until the level map shows;
    // the day's gift, offered over the map, is taken so the map is free to tap.
    static void Launch(ChildProcess& p)
    {
        AgreeToPrivacy(p);
        EXPECT_TRUE(Ask(p, "press HomeScene.PerformTransition")["ok"]);
        Ask(p, "wait 3");
        if (ScreenShows(p, "DailyGift")) {
            EXPECT_TRUE(Ask(p, "press DailyGiftController.OnOkClick")["ok"]);
            Ask(p, "wait 0.5");
        }
        // Stored progress may have reached goals at start-up; their card is acknowledged too.
        if (Ask(p, "find AchievementPopUp")["visible"] == true) {
            EXPECT_TRUE(Ask(p, "press AchievementController.onButtonOkClick")["ok"]);
            Ask(p, "wait 0.5");
        }
    }
    // Steps the game until `done` (about 10 s of game time at most). Replies from servers travel
    // in real time while the game's clock is simulated, so each step gives real time too.
    static bool Until(ChildProcess& p, const std::function<bool()>& done)
    {
        for (int i = 0; i < 100; ++i) {
            if (done()) return true;
            Ask(p, "wait 0.1");
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return done();
    }
    // Whether one of the game's last 400 log lines holds `text`.
    static bool LogHas(ChildProcess& p, const std::string& text)
    {
        const nlohmann::json log = Ask(p, "log 400");
        for (const nlohmann::json& line : log["lines"])
            if (line.get<std::string>().find(text) != std::string::npos) return true;
        return false;
    }
    static bool ScreenShows(ChildProcess& p, const std::string& screen)
    {
        const nlohmann::json screens = Ask(p, "screens")["screens"];
        for (const nlohmann::json& s : screens)
            if (s == screen) return true;
        return false;
    }
    // The state a component of the object at `path` describes, by its type; null when absent.
    static nlohmann::json Component(ChildProcess& p, const std::string& path, const std::string& type)
    {
        const nlohmann::json inspected = Ask(p, "inspect " + path);
        for (const nlohmann::json& c : inspected["components"])
            if (c.value("type", "") == type) return c;
        return nlohmann::json();
    }
    // The level button of `level` among those the `map` command lists on screen; null when absent.
    static nlohmann::json MapButton(const nlohmann::json& map, int level)
    {
        for (const nlohmann::json& b : map["buttons"])
            if (b["level"] == level) return b;
        return nlohmann::json();
    }
    static nlohmann::json TapAt(ChildProcess& p, const nlohmann::json& place)
    {
        return Ask(
            p, "tapxy " + std::to_string(place["x"].get<double>()) + " " + std::to_string(place["y"].get<double>()));
    }
    // Clears the board of the round under way by tapping free pairs, then waits out the win.
    static nlohmann::json WinRound(ChildProcess& p)
    {
        nlohmann::json board = Ask(p, "board");
        for (int moves = 0; OnBoard(board) > 0 && moves < 400; ++moves) {
            auto pair = FreePair(board);
            if (!pair) {  // the automatic shuffle is under way
                Ask(p, "wait 1");
            } else {
                EXPECT_TRUE(TapTile(p, pair->first)["ok"]);
                EXPECT_TRUE(TapTile(p, pair->second)["ok"]);
                Ask(p, "step 2");
            }
            board = Ask(p, "board");
        }
        EXPECT_EQ(OnBoard(board), 0) << board.dump();
        Ask(p, "wait 2");
        return Ask(p, "board");
    }

    std::filesystem::path dataDir;
};

}  // namespace testsupport
