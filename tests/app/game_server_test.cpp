#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "support/ChildProcess.h"
#include "support/ServerProcess.h"

using nlohmann::json;

namespace {

// How many "TovrelDataTracker_Init" records the server's event_reports table holds.
int CountInitRecords(const std::string& db)
{
    sqlite3* h = nullptr;
    int count = -1;
    if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, "SELECT COUNT(*) FROM event_reports WHERE body LIKE '%\"TovrelDataTracker_Init\"%'",
                               -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            count = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(h);
    return count;
}

// The game, started headless against the reference server, fetches its remote configuration,
// keeps its label and registers with the maker's tracker.
TEST(GameAgainstServer, RemoteConfigLabelAndTrackerInitReachTheServer)
{
    auto dir = std::filesystem::temp_directory_path() / ("mahjong_game_server_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::string db = (dir / "server.db").string();
    mahjong::testing::ServerProcess server;
    ASSERT_TRUE(server.Start(db)) << server.Error();

    testsupport::ChildProcess game;
    ASSERT_TRUE(game.Start({std::string(MAHJONG_BIN_DIR) + "/mahjong", "--headless", "--data-dir",
                            (dir / "data").string(), "--seed", "3", "--server", server.BaseUrl()}));
    // The fetch and the report run off the frame loop, in real time: keep the game stepping
    // until the server has the tracker's record.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (CountInitRecords(db) < 1 && std::chrono::steady_clock::now() < deadline) {
        json w = json::parse(game.Ask("wait 0.25"), nullptr, false);
        ASSERT_TRUE(!w.is_discarded() && w["ok"].get<bool>());
    }
    json got = json::parse(game.Ask("pref get userLabel"), nullptr, false);
    ASSERT_FALSE(got.is_discarded());
    EXPECT_TRUE(got["value"] == "UserA" || got["value"] == "UserB") << got.dump();
    game.Ask("wait 1");
    game.Ask("quit");
    EXPECT_EQ(game.Wait(), 0) << game.ErrorLog();
    EXPECT_EQ(CountInitRecords(db), 1) << "registered once";
    server.Stop();
    std::filesystem::remove_all(dir);
}

}  // namespace
