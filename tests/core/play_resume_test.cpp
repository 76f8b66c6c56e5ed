// The kept round (written as the round goes, read back exactly, dropped when it does not fit),
// redo, and the pairs-left counter, on a built play screen.
#include <nlohmann/json.hpp>

#include "PlayFixture.h"
#include "core/ContinuePopup.h"
#include "core/ProgressBar.h"
#include "core/RoundResume.h"
#include "core/RoundStore.h"
#include "core/SavedRound.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Text.h"
#include "scene/Scenes.h"
#include "support/BoardSamples.h"

namespace {

using board::samples::Pyramid144;

// Six tiles in a row: every tile free, three pairs among them.
board::Layout Row6()
{
    return {.x = {1, 5, 9, 13, 17, 1}, .y = {1, 1, 1, 1, 1, 5}, .z = {0, 0, 0, 0, 0, 0}};
}

class PlayResumeTest : public PlayFixture {
protected:
    // The pairs the play screen shows, read back from its text.
    std::string PairsText() const { return play_->PairsLeft() ? play_->PairsLeft()->text : "(no counter)"; }
    int BoardPairs() const { return nlohmann::json::parse(play_->BoardJson())["pairs"].get<int>(); }
    void Match()
    {
        auto [a, b] = FreePair();
        TapTile(a);
        TapTile(b);
        Seconds(1.2f);
    }
    SavedRound Kept() const
    {
        std::optional<SavedRound> kept = roundstore::Read();
        EXPECT_TRUE(kept.has_value());
        return kept.value_or(SavedRound{});
    }
};

}  // namespace

TEST(PairsLeftText, CountsInTheGamesLanguage)
{
    struct Case {
        int pairs;
        bool chinese;
        const char* text;
    };
    for (const Case& c : {Case{0, false, "0 pairs"}, Case{1, false, "1 pair"}, Case{3, false, "3 pairs"},
                          Case{3, true, "3 对"}, Case{1, true, "1 对"}})
        EXPECT_EQ(PlayGameController::PairsLeftText(c.pairs, c.chinese), c.text) << c.pairs;
}

TEST_F(PlayResumeTest, PairsLeftEqualsTheBoardCommandsCount)
{
    struct Case {
        const char* name;
        board::Layout layout;
    };
    const std::vector<Case> boards = {{"one_pair", Pair()},
                                      {"row_of_four", Row4()},
                                      {"two_stacks", Stacks()},
                                      {"row_of_six", Row6()},
                                      {"pyramid", Pyramid144()}};
    for (const Case& c : boards) {
        StartRound(c.layout);
        EXPECT_EQ(PairsText(), PlayGameController::PairsLeftText(BoardPairs(), false)) << c.name << " dealt";
        EXPECT_GT(BoardPairs(), 0) << c.name;
        Match();
        EXPECT_EQ(PairsText(), PlayGameController::PairsLeftText(BoardPairs(), false)) << c.name << " matched";
    }
}

TEST_F(PlayResumeTest, UndoRedoUndoMatchLeavesTheHistoryAPlayerExpects)
{
    StartRound(Row6());
    auto first = FreePair();
    TapTile(first.first);
    TapTile(first.second);
    Seconds(1);
    auto second = FreePair();
    TapTile(second.first);
    TapTile(second.second);
    Seconds(1);
    Press("PlayGameController.OnUndoClick");
    Seconds(0.5f);
    EXPECT_TRUE(Model().OnBoard(second.first) && Model().OnBoard(second.second));
    Press("PlayGameController.OnRedoClick");
    Seconds(0.5f);
    EXPECT_FALSE(Model().OnBoard(second.first) || Model().OnBoard(second.second));
    EXPECT_EQ(Model().History().FirstListCard(), (std::vector<int>{first.first, second.first}));
    Press("PlayGameController.OnUndoClick");
    Seconds(0.5f);
    // A new match in place of the undone one: it is the newest in the history, nothing to redo.
    auto third = FreePair();
    TapTile(third.first);
    TapTile(third.second);
    Seconds(1);
    EXPECT_EQ(Model().History().FirstListCard(), (std::vector<int>{first.first, third.first}));
    EXPECT_EQ(Model().RedoDepth(), 0u);
    std::vector<int> onBoard = FacesOnBoard();
    Press("PlayGameController.OnRedoClick");
    Seconds(0.5f);
    EXPECT_EQ(FacesOnBoard(), onBoard);  // redo has nothing to replay
    // Undo twice takes back the new match and the first one, newest first.
    Press("PlayGameController.OnUndoClick");
    Seconds(0.5f);
    Press("PlayGameController.OnUndoClick");
    Seconds(0.5f);
    EXPECT_EQ(Model().HistoryDepth(), 0u);
    EXPECT_EQ(Model().History().Undone(),
              (std::vector<std::pair<int, int>>{{third.first, third.second}, {first.first, first.second}}));
}

TEST_F(PlayResumeTest, RedoKeysAndAShuffleEndingTheRedo)
{
    scene::InstallKeyBindings();
    StartRound(Row6());
    Match();
    Press("PlayGameController.OnUndoClick");
    Seconds(0.5f);
    EXPECT_EQ(Model().RedoDepth(), 1u);
    for (const char* key : {"R", "Shift+U"}) {
        EXPECT_TRUE(engine::KeyBindings::Press(key)) << key;
        Seconds(0.5f);
        EXPECT_EQ(Model().HistoryDepth(), 1u) << key;
        Press("PlayGameController.OnUndoClick");
        Seconds(0.5f);
    }
    Press("PlayGameController.OnShuffleClick");
    Seconds(1.5f);
    EXPECT_EQ(Model().RedoDepth(), 0u);
}

TEST_F(PlayResumeTest, RoundIsKeptAtEachMatchUndoRedoShuffleAndPause)
{
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    StartRound(Pyramid144());
    EXPECT_FALSE(roundstore::Has()) << "a fresh board is not kept before the first move";
    const std::vector<Case> actions = {
        {"match", [this] { Match(); }},
        {"match again", [this] { Match(); }},
        {"undo", [this] { Press("PlayGameController.OnUndoClick"), Seconds(0.5f); }},
        {"redo", [this] { Press("PlayGameController.OnRedoClick"), Seconds(1.2f); }},
        {"shuffle", [this] { Press("PlayGameController.OnShuffleClick"), Seconds(1.5f); }},
        {"sent to the background", [] { engine::Engine::SetFocus(false), engine::Engine::SetFocus(true); }},
        {"pause panel", [this] { Press("PlayGameController.OnPauseGameClick"); }},
    };
    for (const Case& c : actions) {
        roundstore::Drop();
        Seconds(3);  // the clock runs between the moves
        c.act();
        SavedRound kept = Kept();
        EXPECT_EQ(kept.board, Model().State()) << c.name;
        EXPECT_NEAR(kept.time, play_->CurrentTime(), 2) << c.name;  // the clock goes on after the move
        EXPECT_EQ(kept.level, 1) << c.name;
    }
}

TEST_F(PlayResumeTest, UntouchedBoardIsNotKeptEvenWhenItsOpeningShuffles)
{
    // Two stacks: the free tiles are the two on top, dealt a pair or not by the draw, so some
    // of these openings shuffle by themselves.
    for (unsigned seed = 1; seed <= 8; ++seed) {
        engine::Random::Seed(seed);
        StartRound(Stacks());
        EXPECT_FALSE(roundstore::Has()) << "seed " << seed;
    }
    Press("PlayGameController.OnPauseGameClick");  // a pause keeps even an untouched board
    EXPECT_TRUE(roundstore::Has());
}

TEST_F(PlayResumeTest, KeptRoundReadsBackTheSameBoardClockAndStars)
{
    StartRound(Pyramid144());
    Seconds(165);  // past the two-minute mark and the third star: the bar drains, matches earn bonus
    Match();
    Match();
    Press("PlayGameController.OnUndoClick");
    Seconds(0.5f);
    Press("PlayGameController.OnHightLightClick");
    Seconds(5);
    Press("PlayGameController.OnPauseGameClick");
    const SavedRound kept = Kept();
    const board::BoardState state = Model().State();
    const std::string pairs = PairsText();
    const std::vector<int> free = Model().ListCardCanClick();
    const int bonus = play_->progressBar->time;

    // Another board replaces it (the kept round goes with it), then the kept one comes back.
    StartRound(Row4());
    EXPECT_FALSE(roundstore::Has());
    // Level 1 is the pyramid again, as the kept round was dealt from it.
    const board::Layout pyramid = Pyramid144();
    game_->X_Pos = {pyramid.x};
    game_->Y_Pos = {pyramid.y};
    game_->Z_Pos = {pyramid.z};
    std::string why;
    ASSERT_TRUE(play_->ResumeTable(kept, &why)) << why;
    play_->ShowPlayGame();
    Step();
    EXPECT_EQ(Model().State(), state);
    EXPECT_EQ(Model().ListCardCanClick(), free);
    EXPECT_EQ(PairsText(), pairs);
    EXPECT_EQ(play_->CurrentTime(), kept.time);
    EXPECT_EQ(play_->progressBar->time, bonus);
    EXPECT_EQ(kept.stars, (std::array<bool, 3>{true, true, false}));
    for (int star = 1; star <= 3; ++star) EXPECT_EQ(play_->progressBar->StarLit(star), kept.stars[star - 1]) << star;
    EXPECT_EQ(play_->curShowHint(), kept.curShowHint);
    EXPECT_EQ(play_->CurrentStatus, PlayGameController::GameStatus::Normal);
    // Every tile on the board can be tapped at its cell; the matched ones wait in the tray.
    for (int id = 0; id < Model().TileCount(); ++id)
        EXPECT_EQ(Tile(id)->parent() == play_->AnimHolder(), !Model().OnBoard(id)) << id;
    // Undo still works, then the clock goes on from where it was.
    Press("PlayGameController.OnUndoClick");
    Seconds(1);
    EXPECT_EQ(Model().HistoryDepth(), 0u);
    EXPECT_EQ(Model().TilesOnBoard(), 144);
    EXPECT_GE(play_->CurrentTime(), kept.time + 1);
}

TEST_F(PlayResumeTest, WinDropsTheKeptRound)
{
    StartRound(Pair());
    Match();  // the board is empty: the win follows, and drops what the match kept
    Seconds(2);
    EXPECT_EQ(play_->CurrentStatus, PlayGameController::GameStatus::Win);
    EXPECT_FALSE(roundstore::Has());
}

TEST_F(PlayResumeTest, KeptRoundThatDoesNotFitIsDroppedWithALogLine)
{
    StartRound(Row6());
    Match();
    const std::string good = engine::Preferences::GetString(SavedRound::Key);
    nlohmann::json goodJson = nlohmann::json::parse(good);
    auto edited = [&](const std::function<void(nlohmann::json&)>& edit) {
        nlohmann::json copy = goodJson;
        edit(copy);
        return copy.dump();
    };
    struct Case {
        const char* name;
        std::string text;
        std::function<void()> alsoChange;  // the game as it is now
    };
    const std::vector<Case> cases = {
        {"not_json", "{\"version\":1,", nullptr},
        {"older_version", edited([](nlohmann::json& j) { j["version"] = 0; }), nullptr},
        {"missing_field", edited([](nlohmann::json& j) { j.erase("tiles"); }), nullptr},
        {"field_of_the_wrong_kind", edited([](nlohmann::json& j) { j["time"] = "soon"; }), nullptr},
        {"tile_with_a_face_beyond_the_set", edited([](nlohmann::json& j) { j["tiles"][0][0] = 99; }), nullptr},
        {"tile_listed_twice", edited([](nlohmann::json& j) { j["layers"][0].push_back(j["layers"][0][0]); }), nullptr},
        {"unknown_level", edited([](nlohmann::json& j) { j["level"] = 77; }), nullptr},
        {"layout_changed", good, [this] { game_->X_Pos[0][0] = 3; }},
    };
    std::vector<std::string> logged;
    int id = engine::Log::Subscribe(
        [&](const std::string& line, const std::string&, engine::LogType) { logged.push_back(line); });
    for (const Case& c : cases) {
        const auto layouts = game_->X_Pos;
        if (c.alsoChange) c.alsoChange();
        engine::Preferences::SetString(SavedRound::Key, c.text);
        logged.clear();
        // Offered over a free screen: nothing opens, the text is gone, a line says why.
        auto* resume = engine::GameObject::Create("RoundResume")->AddComponentWith<RoundResume>([](RoundResume& r) {
            r.canOffer = [] { return true; };
        });
        Step(3);
        EXPECT_FALSE(roundstore::Has()) << c.name;
        EXPECT_TRUE(host_->currentPopups.empty()) << c.name;
        bool said = false;
        for (const std::string& line : logged) said = said || line.find("dropped") != std::string::npos;
        EXPECT_TRUE(said) << c.name;
        engine::GameObject::Destroy(resume->gameObject());
        Step();
        game_->X_Pos = layouts;
    }
    engine::Log::Unsubscribe(id);
}

TEST_F(PlayResumeTest, OfferShowsTheLevelAndThePictureAndContinueNeedsAScreen)
{
    StartRound(Row6());
    Match();
    game_->LastLevel = 12;
    Press("PlayGameController.OnPauseGameClick");  // kept again, now as level 12 on the play screen
    auto* resume = engine::GameObject::Create("RoundResume")->AddComponentWith<RoundResume>([](RoundResume& r) {
        r.canOffer = [] { return true; };
    });
    Step(4);
    ASSERT_EQ(host_->currentPopups.size(), 1u);
    auto* offer = host_->currentPopups.back().lock()->GetComponent<ContinuePopup>();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->titleText->text, "Continue level 12");
    EXPECT_EQ(offer->PreviewTiles(), Model().TilesOnBoard());
    // Offered once a run: closing it does not bring it back.
    offer->OnDeclineClick();
    Step(40);
    EXPECT_FALSE(roundstore::Has());
    EXPECT_TRUE(resume->Offered());
    EXPECT_TRUE(host_->currentPopups.empty());
}

TEST(RoundResumeText, NamesTheLevelOrTheDay)
{
    SavedRound level;
    level.shownLevel = 3;
    SavedRound daily;
    daily.mode = 2;
    daily.dailyYear = 2026;
    daily.dailyDay = 357;  // 23 December
    EXPECT_EQ(RoundResume::OfferText(level, false), "Continue level 3");
    EXPECT_EQ(RoundResume::OfferText(level, true), "继续第 3 关");
    EXPECT_EQ(RoundResume::OfferText(daily, false), "Continue Daily Challenge 12/23/2026");
    EXPECT_EQ(RoundResume::OfferText(daily, true), "继续2026年12月23日的每日挑战");
}

TEST(SavedRoundText, EncodesAndDecodesEveryField)
{
    SavedRound round;
    round.mode = 2;
    round.level = 4;
    round.shownLevel = 5;
    round.levelForView = 6;
    round.selectedLevel = 7;
    round.fakerLevel = 8;
    round.dailyYear = 2026;
    round.dailyDay = 40;
    round.indexDaily = 9;
    round.layoutPrint = 18446744073709551557ull;
    round.tileSet = 3;
    round.time = 321;
    round.bonus = 15;
    round.stars = {false, true, true};
    round.curShowHint = 2;
    round.boardScale = 0.9f;
    round.rootX = 0;
    round.rootY = 185;
    round.board.tiles = {{.face = 1, .layer = 0, .cell = 2, .onBoard = true},
                         {.face = 1, .layer = 1, .cell = 22, .onBoard = false}};
    round.board.cardPerLayer = {{0}, {}};
    round.board.placed = {0, 1};
    round.board.matches = {};
    round.board.undone = {{0, 1}};
    std::string why;
    std::optional<SavedRound> back = SavedRound::Decode(round.Encode(), &why);
    ASSERT_TRUE(back.has_value()) << why;
    EXPECT_EQ(*back, round);
}
