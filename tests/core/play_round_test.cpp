/*
 * Plays rounds on a built play screen, from the deal through taps and button presses to the win,
 * and checks the status, the board model, the texts and the stored preferences. Each test deals a
 * small board with StartRound first, since the taps, the buttons and Model() all work on the round
 * in progress. Wins, shuffles and slides take time, so a test runs the game on with Seconds or
 * Step before it checks their result, or stops partway on purpose to catch the state in between.
 */
#include <gtest/gtest.h>

#include "engine/Preferences.h"

#include <nlohmann/json.hpp>

#include "PlayFixture.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Text.h"

namespace {

using Status = PlayGameController::GameStatus;

class PlayRoundTest : public PlayFixture {
protected:
    // Matches one free pair: the first tap selects a tile and the second completes the match. It
    // runs no time itself, so a caller that expects the win has to let the delay pass. On the
    // Pair() board one call empties the table.
    void ClearPair()
    {
        auto [a, b] = FreePair();
        TapTile(a);
        TapTile(b);
    }
};

TEST_F(PlayRoundTest, ClockShowsMinutesAndSeconds)
{
    StartRound(Row4());
    // Dealing again directly, with no frame run afterwards, leaves the label at its starting text,
    // "00:00" without spaces. The running clock writes spaces around the colon, as in "00 : 59".
    play_->InitTable(RoundRequest::Campaign(1));
    EXPECT_EQ(play_->Time()->text, "00:00");
    struct Case {
        int seconds;
        const char* text;
    };
    // The clock is not reset between the cases, so each one advances only by the difference: 59
    // seconds first, then 61 - 59 = 2 more.
    float played = 0;
    for (Case c : {Case{59, "00 : 59"}, Case{61, "01 : 01"}}) {
        Seconds(float(c.seconds) - played);  // the clock keeps time with the frames
        played = float(c.seconds);
        EXPECT_EQ(play_->CurrentTime(), c.seconds);
        EXPECT_EQ(play_->Time()->text, c.text);
    }
}

TEST_F(PlayRoundTest, ClearedBoardIsWonOneSecondLater)
{
    StartRound(Pair());
    ClearPair();
    // The board is already empty here, but the win waits about a second, so the status has not
    // changed yet.
    EXPECT_EQ(play_->CurrentStatus, Status::Normal);
    Seconds(1.1f);
    EXPECT_EQ(play_->CurrentStatus, Status::Win);
    EXPECT_TRUE(play_->Win()->activeSelf());
    EXPECT_EQ(game_->CurrentMapData.Star, 1);
    Step(2);
    EXPECT_FALSE(host_->currentPopups.empty()) << "the win pop-up opens";
}

TEST_F(PlayRoundTest, TheWinPutsTheTrayAwayEvenWhenItCutsItsReturnShort)
{
    StartRound(Pair());
    ClearPair();
    Seconds(3);  // the win comes before the tray's own return
    ASSERT_EQ(play_->CurrentStatus, Status::Win);
    // The tray's resting place is read from the scene object, so the check holds wherever the
    // layout puts it.
    engine::GameObject* parked = screen_->FindChild("AnimStart");
    ASSERT_NE(parked, nullptr);
    EXPECT_EQ(play_->AnimHolder()->position(), parked->position())
        << "the last pair must not sit in the tray over the win";
}

TEST_F(PlayRoundTest, UndoAndShuffleAreIgnoredOnceTheWinIsOnItsWay)
{
    StartRound(Pair());
    ClearPair();
    // 0.3 seconds falls between the last match and the win, when the buttons can still be pressed.
    // An undo let through would put two tiles back, and a shuffle let through would start to
    // shrink the table.
    Seconds(0.3f);
    Press("PlayGameController.OnUndoClick");
    Press("PlayGameController.OnShuffleClick");
    Step();
    EXPECT_EQ(Model().TilesOnBoard(), 0);
    EXPECT_EQ(play_->TableCard()->localScale(), engine::Vec3(1, 1, 1));
    Seconds(1);
    EXPECT_EQ(play_->CurrentStatus, Status::Win);
}

TEST_F(PlayRoundTest, ResumeInsideTheWinSecondKeepsTheWin)
{
    StartRound(Pair());
    ClearPair();
    Seconds(0.5f);
    play_->OnPauseGameClick();
    EXPECT_EQ(play_->CurrentStatus, Status::Pause);
    play_->UnPause();
    // 1.1 seconds is enough whether the half second waited before the pause still counts or the
    // wait starts over.
    Seconds(1.1f);
    EXPECT_EQ(play_->CurrentStatus, Status::Win);
}

TEST_F(PlayRoundTest, ResumeDuringAShuffleLeavesTheBoardWholeAndUnlocked)
{
    // Moments of the shuffle: shrinking, waiting to grow, growing, waiting to unlock.
    for (float at : {0.2f, 0.6f, 0.75f, 0.85f}) {
        SCOPED_TRACE(at);
        StartRound(Row4());
        Press("PlayGameController.OnShuffleClick");
        Seconds(at);
        // No pause comes first: resuming has to finish the shuffle at whatever moment it was in,
        // so scale, tap lock, button and flag are checked with no frame in between.
        play_->UnPause();
        EXPECT_EQ(play_->TableCard()->localScale(), engine::Vec3(1, 1, 1));
        EXPECT_TRUE(play_->canClick);
        EXPECT_TRUE(play_->ShuffleBtn()->interactable);
        EXPECT_FALSE(play_->isCheckShuffle());
        // Runs past the end of the shuffle, so a step of it that was still pending would show up
        // as a changed scale or a locked board.
        Seconds(1);
        EXPECT_TRUE(play_->canClick);
        EXPECT_FALSE(play_->isCheckShuffle());
        EXPECT_EQ(play_->TableCard()->localScale(), engine::Vec3(1, 1, 1));
    }
}

TEST_F(PlayRoundTest, NewBoardDoesNotInheritAStoppedShuffle)
{
    for (float at : {0.25f, 0.55f}) {
        SCOPED_TRACE(at);
        StartRound(Row4());
        Press("PlayGameController.OnShuffleClick");
        Seconds(at);
        // Deals while the old shuffle is still under way, at 0.25 or 0.55 seconds. The new board
        // must start at full scale and unlocked.
        play_->InitTable(RoundRequest::Campaign(1));
        EXPECT_FALSE(play_->isCheckShuffle());
        EXPECT_TRUE(play_->canClick);
        EXPECT_EQ(play_->TableCard()->localScale(), engine::Vec3(1, 1, 1));
        Seconds(1);
        // The new board shuffles normally.
        Press("PlayGameController.OnShuffleClick");
        Seconds(1.5f);
        EXPECT_TRUE(play_->canClick);
        EXPECT_EQ(play_->TableCard()->localScale(), engine::Vec3(1, 1, 1));
    }
}

TEST_F(PlayRoundTest, PauseButtonPausesAndResumes)
{
    StartRound(Row4());
    Press("PlayGameController.OnPauseClick");
    EXPECT_EQ(play_->CurrentStatus, Status::Pause);
    EXPECT_TRUE(play_->isClickPause());
    Seconds(3);
    // Read three seconds into the pause, so both readings compared lie inside it.
    int paused = play_->CurrentTime();
    Seconds(3);
    EXPECT_EQ(play_->CurrentTime(), paused);
    play_->OnPauseClick();
    EXPECT_EQ(play_->CurrentStatus, Status::Normal);
    EXPECT_FALSE(play_->isClickPause());
    Seconds(2.1f);
    EXPECT_GT(play_->CurrentTime(), paused);
}

TEST_F(PlayRoundTest, DamagedLayoutIsRefusedAndChangesNothing)
{
    StartRound(Row4());
    auto before = Model().AllCardTemplateHandler();
    game_->X_Pos = {{1, 5, 9}};  // odd and shorter than the other lists
    std::string why;
    EXPECT_FALSE(play_->CanStartLevel(1, &why));
    EXPECT_NE(why.find("level 1"), std::string::npos);
    // X_Pos holds a single layout now, so level 7 lies past its end and is refused too.
    EXPECT_FALSE(play_->CanStartLevel(7, &why));
    // The refusal must come before anything is cleared: the four tiles of the earlier deal stay as
    // they were.
    play_->InitTable(RoundRequest::Campaign(1));
    EXPECT_EQ(Model().AllCardTemplateHandler(), before);
    EXPECT_EQ(Model().TilesOnBoard(), 4);
    bool logged = false;
    for (const auto& line : engine::Log::Recent(10))
        logged = logged || line.find("cannot start level 1") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(PlayRoundTest, CopiedTileAnswersWithItsOwnParts)
{
    StartRound(Row4());
    auto* prototype = play_->TemplateCard()->GetComponent<CardTemplateController>();
    for (int id = 0; id < Model().TileCount(); ++id) {
        auto* view = play_->CardView(id);
        ASSERT_NE(view, nullptr);
        // A copy that kept the template's reference would change the template's block in place of
        // its own.
        EXPECT_NE(view->Block, prototype->Block);
        EXPECT_TRUE(view->Block->gameObject()->IsChildOf(Tile(id)));
        EXPECT_TRUE(view->CardIndex->gameObject()->IsChildOf(Tile(id)));
        EXPECT_EQ(Tile(id)->name(), board::TileName(id));
    }
    // A tap on a copy's face selects that copy.
    TapTile(2);
    EXPECT_EQ(play_->preSelectedCard, play_->CardView(2));
}

TEST_F(PlayRoundTest, BoardJsonDescribesTheRoundAndWhereToTap)
{
    StartRound(Stacks());
    auto json = nlohmann::json::parse(play_->BoardJson());
    for (const char* key : {"mode", "level", "status", "time", "hints", "undo", "selected", "pairs", "tiles"})
        EXPECT_TRUE(json.contains(key)) << key;
    EXPECT_EQ(json["mode"], "Arcade");
    EXPECT_EQ(json["status"], "Normal");
    EXPECT_TRUE(json["selected"].is_null());
    EXPECT_EQ(json["pairs"], 1);
    ASSERT_EQ(json["tiles"].size(), 4u);
    int tapped = 0;
    // Walks the list taken before the first tap. The tiles uncovered by the match still read as
    // not free in it, so only the two top tiles are tapped.
    for (const auto& tile : json["tiles"]) {
        for (const char* key : {"name", "face", "layer", "cell", "free", "onBoard", "x", "y"})
            EXPECT_TRUE(tile.contains(key)) << key;
        if (!tile["free"].get<bool>()) continue;
        // The driver's tapxy: reference point -> screen -> world.
        engine::Vec2 screen{tile["x"].get<float>() * engine::Screen::width() / 1080,
                            tile["y"].get<float>() * engine::Screen::height() / 1920};
        engine::InputSystem::Tap(engine::Canvas::ScreenToWorld(screen));
        ++tapped;
        auto after = nlohmann::json::parse(play_->BoardJson());
        // Only the first tap leaves a tile selected; the second completes the pair.
        if (tapped == 1) {
            EXPECT_EQ(after["selected"], tile["name"]);
        }
    }
    EXPECT_EQ(tapped, 2);
    EXPECT_EQ(Model().TilesOnBoard(), 2);
    EXPECT_EQ(nlohmann::json::parse(play_->BoardJson())["undo"], 1);
}

TEST_F(PlayRoundTest, DailyWinHidesThePlayScreenAndKeepsCampaignRecords)
{
    StartRound(Pair());
    game_->m_GameMode = SceneManager::GameMode::Daily;
    // The mode is set before this second deal, which replaces the campaign round that StartRound
    // began.
    play_->InitTable(RoundRequest::Daily(2026, 1));
    play_->ShowPlayGame();
    Seconds(1.5f);
    // Taken just before the match, so a difference afterwards can only come from the daily win.
    std::string records = engine::Preferences::GetString("USER_DATA");
    ClearPair();
    Seconds(1.2f);
    EXPECT_EQ(play_->CurrentStatus, Status::Win);
    EXPECT_FALSE(play_->IsShowing);
    EXPECT_EQ(engine::Preferences::GetString("USER_DATA"), records);
    EXPECT_EQ(play_->indexDaily, 1);
}

// A faker level (past the layouts' end) deals a real level's layout but is the player's level
// N: the title shows N, and the win keeps its stars and time under N, not under the real level.
TEST_F(PlayRoundTest, AFakerLevelIsTitledAndRecordedUnderItsOwnNumber)
{
    // Has to be set before the deal, because the title is checked straight after it.
    PuzzleMatchManager::instance->lastSelectedFakerLevel = 601;  // as its start pop-up sets it
    StartRound(Pair());                                          // real level 1
    EXPECT_EQ(play_->levelNum()->text, "LEVEL 601");
    ClearPair();
    Seconds(1.2f);
    Step(2);
    ASSERT_EQ(play_->CurrentStatus, Status::Win);
    EXPECT_EQ(engine::Preferences::GetInt("level_stars_601", 0), 3);
    EXPECT_TRUE(engine::Preferences::HasKey("level_time_601"));
    EXPECT_FALSE(engine::Preferences::HasKey("level_stars_1")) << "the real level's button keeps its own stars";
    EXPECT_FALSE(engine::Preferences::HasKey("level_time_1"));
}

// Boosters won on the map (the start pop-up's reward box, the wheel) are the next round's: held
// hints join its hints, and a held shuffle is spent by the first shuffle asked for.
TEST_F(PlayRoundTest, BoostersWonOnTheMapAreUsableInTheNextRound)
{
    engine::Preferences::SetInt("HINT", 5);
    engine::Preferences::SetInt("num_boosters_0", 2);
    engine::Preferences::SetInt("num_boosters_1", 1);
    StartRound(Row4());
    // The 5 hints owned and the 2 held make 7, and the held count drops to 0. The default of -1 in
    // the reads below tells a stored 0 from a missing key.
    EXPECT_EQ(game_->GetHint(), 7);
    EXPECT_EQ(play_->HintNum()->text, "7");
    EXPECT_EQ(engine::Preferences::GetInt("num_boosters_0", -1), 0);

    Press("PlayGameController.OnShuffleClick");
    EXPECT_EQ(engine::Preferences::GetInt("num_boosters_1", -1), 0);
    // Lets the first shuffle finish, so that the second press starts one of its own.
    Seconds(2);
    Press("PlayGameController.OnShuffleClick");
    EXPECT_EQ(engine::Preferences::GetInt("num_boosters_1", -1), 0) << "none held: the shuffle is free as always";
    EXPECT_EQ(game_->GetHint(), 7);
}

TEST_F(PlayRoundTest, SoundSwitchGreysTheIcon)
{
    StartRound(Row4());
    Press("PlayGameController.OnSoundClick");
    EXPECT_FALSE(game_->CheckSoundEffect());
    // The stored value is 1 when the effects are off.
    EXPECT_EQ(engine::Preferences::GetInt("EFFECT_SOUND"), 1);
    float grey = 137.0f / 255;
    EXPECT_EQ(play_->Controls()->SoundIcon->color, (engine::Color{grey, grey, grey, grey}));
}

TEST_F(PlayRoundTest, ButtonListSlidesAwayAndBack)
{
    StartRound(Row4());
    PlayScreenControls* controls = play_->Controls();
    // The starting heights are kept so the slide is measured as a distance: the list moves down by
    // 500 and the handle by 150, and a second click brings both back.
    float list = controls->BtnList->localPosition().y, handle = controls->MoveBtn->localPosition().y;
    // The handle is not shown on the play screen; the slide it starts is still the list's own.
    play_->OnHideBtnListClick();
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(controls->BtnList->localPosition().y, list - 500);
    EXPECT_FLOAT_EQ(controls->MoveBtn->localPosition().y, handle - 150);
    play_->OnHideBtnListClick();
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(controls->BtnList->localPosition().y, list);
    EXPECT_FLOAT_EQ(controls->MoveBtn->localPosition().y, handle);
}

}  // namespace
