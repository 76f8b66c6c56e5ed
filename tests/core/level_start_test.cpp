#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayFixture.h"
#include "core/LevelStart.h"
#include "core/LoadingController.h"
#include "core/RoundRequest.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "scene/RoundBuilders.h"

namespace {

// The one door into a round, over the play screen and the loading screen: what it refuses and
// why, before anything changes, and what it hands the board of a request it takes.
class LevelStartTest : public PlayFixture {
protected:
    void SetUp() override
    {
        PlayFixture::SetUp();
        scene::BuildLoadingScreen(canvas_);
        game_->LoadingController = LoadingController::instance;
        // Two campaign layouts, each one free pair.
        game_->X_Pos.assign(2, {1, 5});
        game_->Y_Pos.assign(2, {1, 1});
        game_->Z_Pos.assign(2, {0, 0});
        engine::Log::SetEcho(false);
        logId_ = engine::Log::Subscribe(
            [this](const std::string& line, const std::string&, engine::LogType) { logged_.push_back(line); });
    }
    void TearDown() override
    {
        engine::Log::Unsubscribe(logId_);
        engine::Log::SetEcho(true);
        PlayFixture::TearDown();
    }

    static RoundRequest WithTiles(int style)
    {
        RoundRequest request = RoundRequest::Campaign(1);
        request.tileSet = style;
        return request;
    }

    std::vector<std::string> logged_;
    int logId_ = 0;
};

TEST_F(LevelStartTest, ARefusedRequestSaysWhyAndChangesNothing)
{
    const int records = static_cast<int>(game_->AllMapData.size());
    ASSERT_GE(records, 2);
    struct Case {
        const char* name;
        RoundRequest request;
        std::string reason;
    };
    const std::string range = "level must be between 1 and " + std::to_string(records);
    const Case cases[] = {
        {"level 0", RoundRequest::Campaign(0), range + ", got 0"},
        {"a level past the records", RoundRequest::Campaign(records + 1), range},
        {"day 0", RoundRequest::Daily(2026, 0), "day 0 of 2026 is not a day of its year"},
        {"day 366 of a common year", RoundRequest::Daily(2026, 366), "day 366 of 2026 is not a day of its year"},
        {"tile style 7", WithTiles(7), "tile style 7 is unknown"},
        {"tile style -1", WithTiles(-1), "tile style -1 is unknown"},
    };
    const int lastLevel = game_->LastLevel;
    const auto mode = game_->m_GameMode;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logged_.clear();
        std::string checked, started;
        EXPECT_FALSE(LevelStart::Check(c.request, &checked));
        EXPECT_TRUE(logged_.empty()) << "a check logs nothing";
        EXPECT_FALSE(LevelStart::Start(c.request, &started));
        EXPECT_NE(started.find(c.reason), std::string::npos) << started;
        EXPECT_EQ(checked, started);
        ASSERT_EQ(logged_.size(), 1u);
        EXPECT_NE(logged_[0].find(started), std::string::npos) << logged_[0];
        EXPECT_EQ(game_->LastLevel, lastLevel);
        EXPECT_EQ(game_->m_GameMode, mode);
        EXPECT_EQ(play_->Board().TileCount(), 0) << "no board was dealt";
    }
    // The edges that pass, every level with a layout.
    game_->X_Pos.assign(size_t(records), {1, 5});
    game_->Y_Pos.assign(size_t(records), {1, 1});
    game_->Z_Pos.assign(size_t(records), {0, 0});
    for (const RoundRequest& fine :
         {RoundRequest::Campaign(records), RoundRequest::Daily(2028, 366), WithTiles(0), WithTiles(6)}) {
        std::string why;
        EXPECT_TRUE(LevelStart::Check(fine, &why)) << why;
    }
}

TEST_F(LevelStartTest, ARoundIsDrawnWithTheTileSetChosenWhenItStarts)
{
    engine::Preferences::SetInt("TILES", 3);
    ASSERT_TRUE(LevelStart::Start(RoundRequest::Campaign(2)));
    EXPECT_EQ(game_->LastLevel, 2);
    EXPECT_EQ(play_->CurrentRound().tileSet, 3);
    EXPECT_EQ(play_->TileSetInUse, 3);

    // A new choice on the theme screen between two rounds: the retry takes it.
    engine::Preferences::SetInt("TILES", 5);
    ASSERT_TRUE(LevelStart::Start(play_->CurrentRound().Again()));
    EXPECT_EQ(play_->TileSetInUse, 5);
    EXPECT_EQ(game_->LastLevel, 2);

    // A request that names its set is drawn with it, and leaves the player's choice alone.
    ASSERT_TRUE(LevelStart::Start(WithTiles(1)));
    EXPECT_EQ(play_->TileSetInUse, 1);
    EXPECT_EQ(engine::Preferences::GetInt("TILES", 0), 5);
}

}  // namespace
