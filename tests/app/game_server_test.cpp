#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "support/ChildProcess.h"
#include "support/ServerProcess.h"

using nlohmann::json;

namespace {

// The game, started headless against the reference server, fetches its remote configuration,
// keeps its label and registers with the maker's tracker.
TEST(GameAgainstServer, RemoteConfigLabelAndTrackerInitReachTheServer) {
    auto dir = std::filesystem::temp_directory_path() / ("mahjong_game_server_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::string db = (dir / "server.db").string();
    mahjong::testing::ServerProcess server;
    ASSERT_TRUE(server.Start(db)) << server.Error();

    testsupport::ChildProcess game;
    ASSERT_TRUE(game.Start({std::string(MAHJONG_BIN_DIR) + "/mahjong", "--headless", "--data-dir", (dir / "data").string(),
                            "--seed", "3", "--server", server.BaseUrl()}));
    // The fetch runs off the frame loop: give it a few seconds of game time to land.
    std::string label;
    for (int i = 0; i < 40 && label.empty(); ++i) {
        json w = json::parse(game.Ask("wait 0.25"), nullptr, false);
        ASSERT_TRUE(!w.is_discarded() && w["ok"].get<bool>());
        json got = json::parse(game.Ask("pref get userLabel"), nullptr, false);
        if (!got.is_discarded() && got.value("exists", false)) label = got["value"];
    }
    EXPECT_TRUE(label == "UserA" || label == "UserB") << "label: '" << label << "'";
    game.Ask("quit");
    EXPECT_EQ(game.Wait(), 0) << game.ErrorLog();

    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(h, "SELECT COUNT(*) FROM event_reports WHERE body LIKE '%\"TovrelDataTracker_Init\"%'", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 1);
    sqlite3_finalize(st);
    sqlite3_close(h);
    server.Stop();
    std::filesystem::remove_all(dir);
}

}  // namespace
