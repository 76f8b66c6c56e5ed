#pragma once
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

#include "support/ChildProcess.h"

// Playing a round of the real game binary through the driver: the `board` answer, taps at the
// tiles' places and the wait for the win.
namespace driverround {

using nlohmann::json;

// The answer to `line` as JSON; an unreadable answer reads as a failure naming the command.
inline json Ask(testsupport::ChildProcess& p, const std::string& line)
{
    json j = json::parse(p.Ask(line), nullptr, false);
    if (j.is_discarded()) return json{{"ok", false}, {"error", "no answer to '" + line + "'"}};
    return j;
}

// The first free pair on the board, in tile order: two tile objects of the same face.
inline std::optional<std::pair<json, json>> FreePair(const json& board)
{
    std::map<int, json> seen;
    for (const json& t : board["tiles"]) {
        if (!t["onBoard"].get<bool>() || !t["free"].get<bool>()) continue;
        int face = t["face"];
        if (seen.count(face)) return std::make_pair(seen[face], t);
        seen[face] = t;
    }
    return std::nullopt;
}

inline json TapTile(testsupport::ChildProcess& p, const json& tile)
{
    return Ask(p, "tapxy " + std::to_string(tile["x"].get<double>()) + " " + std::to_string(tile["y"].get<double>()));
}

inline int OnBoard(const json& board)
{
    int count = 0;
    for (const json& t : board["tiles"]) count += t["onBoard"].get<bool>() ? 1 : 0;
    return count;
}

// Clears the board of the round under way by tapping free pairs, then waits out the win.
inline json WinRound(testsupport::ChildProcess& p)
{
    json board = Ask(p, "board");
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

}  // namespace driverround
