/*
 * Drives a round through taps and button handlers and checks that the board model and the tiles on
 * screen stay in step. A match changes the model at once, while the tiles fly to the tray over the
 * following second or so; undo, shuffle and hint therefore have to cope with animations still
 * under way. Many tests advance time in two stages for this reason, first to a moment during the
 * animation and then past its end. Handlers are mostly pressed by name, as a button would call
 * them, and sometimes called directly.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PlayFixture.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "support/RewardedVideos.h"
#include "ui/PuzzleADManager.h"

namespace {

class PlayBoardTest : public PlayFixture {};

TEST_F(PlayBoardTest, MatchRemovesBothTilesAndFreesTheOnesBelow)
{
    StartRound(Stacks());
    auto [a, b] = FreePair();
    // Both free tiles must be upper ones, or the match would uncover nothing.
    ASSERT_EQ(Model().Card(a).CardLayer, 1);
    ASSERT_EQ(Model().Card(b).CardLayer, 1);
    TapTile(a);
    EXPECT_TRUE(play_->isSelected);
    EXPECT_TRUE(play_->Selected()->activeSelf());
    TapTile(b);
    // No time has passed since the tap: the tiles leave the model before their flight ends.
    EXPECT_FALSE(Model().OnBoard(a));
    EXPECT_FALSE(Model().OnBoard(b));
    EXPECT_FALSE(play_->isSelected);
    // One entry covers the pair, so a single undo brings back both tiles.
    EXPECT_EQ(Model().HistoryDepth(), 1u);
    ASSERT_EQ(Model().ListCardCanClick().size(), 2u);
    for (int id : Model().ListCardCanClick()) {
        EXPECT_EQ(Model().Card(id).CardLayer, 0);
        EXPECT_FALSE(play_->CardView(id)->Block->raycastTarget) << "a freed tile must take taps on its face";
    }
    // The pair ends up in the tray.
    Seconds(1.5f);
    EXPECT_EQ(Tile(a)->parent(), play_->AnimHolder());
    EXPECT_EQ(Tile(b)->parent(), play_->AnimHolder());
}

TEST_F(PlayBoardTest, BlockedTileTakesNoSelection)
{
    // Four tiles side by side: the middle two are closed on both sides.
    StartRound({.x = {5, 7, 9, 11}, .y = {1, 1, 1, 1}, .z = {0, 0, 0, 0}});
    // The second tile of layer 0, at x 7, has neighbours touching it at 5 and 9.
    int blocked = Model().CardPerLayer()[0][1];
    ASSERT_FALSE(Model().Card(blocked).CanClick);
    EXPECT_TRUE(play_->CardView(blocked)->Block->raycastTarget);
    TapTile(blocked);
    EXPECT_FALSE(play_->isSelected);
}

TEST_F(PlayBoardTest, DifferentFacesMoveTheSelection)
{
    StartRound(Row4());
    const auto& free = Model().ListCardCanClick();
    ASSERT_EQ(free.size(), 4u);
    int first = free[0], other = free[1];
    // The test needs two different faces; with equal ones the second tap would remove the pair.
    ASSERT_NE(Model().Card(first).CardIndex, Model().Card(other).CardIndex);
    TapTile(first);
    TapTile(other);
    EXPECT_EQ(Model().TilesOnBoard(), 4);
    ASSERT_TRUE(play_->isSelected);
    EXPECT_EQ(play_->preSelectedCard, play_->CardView(other));
    // The frame must move with the selection, not stay on the first tile.
    EXPECT_NEAR(play_->Selected()->position().x, Tile(other)->position().x, 1e-4);
    EXPECT_NEAR(play_->Selected()->position().y, Tile(other)->position().y, 1e-4);
}

TEST_F(PlayBoardTest, TapOnTheSelectedTileDeselectsAndRemovesNothing)
{
    StartRound(Pair());
    TapTile(0);
    ASSERT_TRUE(play_->isSelected);
    TapTile(0);
    EXPECT_FALSE(play_->isSelected);
    EXPECT_FALSE(play_->Selected()->activeSelf());
    // The tile has the same face as itself, so without a check for the same tile the second tap
    // could pass for a match.
    EXPECT_EQ(Model().TilesOnBoard(), 2);
    EXPECT_EQ(Model().HistoryDepth(), 0u);
}

TEST_F(PlayBoardTest, UndoRestoresBothTilesToTheirCellsTappable)
{
    StartRound(Stacks());
    auto [a, b] = FreePair();
    // Recorded before the taps, because the flight changes both position and parent.
    engine::Vec3 cellA = Tile(a)->localPosition(), cellB = Tile(b)->localPosition();
    TapTile(a);
    TapTile(b);
    Seconds(0.5f);  // mid-flight
    Press("PlayGameController.OnUndoClick");
    Seconds(0.5f);
    // Parent, position and scale are checked separately since the flight can alter each of them.
    // Group 1 is the parent for layer 1, where the pair came from.
    for (auto [id, cell] : {std::pair{a, cellA}, std::pair{b, cellB}}) {
        EXPECT_TRUE(Model().OnBoard(id));
        EXPECT_TRUE(Model().Card(id).CanClick);
        EXPECT_EQ(Tile(id)->parent(), play_->TemplateGroup()[1]);
        EXPECT_EQ(Tile(id)->localPosition(), cell);
        EXPECT_EQ(Tile(id)->localScale(), engine::Vec3(1, 1, 1));
    }
    EXPECT_EQ(Model().HistoryDepth(), 0u);
    EXPECT_TRUE(play_->canClick);
    // The flight that was cut short does not carry them off later.
    Seconds(1.5f);
    EXPECT_EQ(Tile(a)->parent(), play_->TemplateGroup()[1]);
    // Tappable again: the pair matches once more.
    TapTile(a);
    TapTile(b);
    EXPECT_FALSE(Model().OnBoard(a));
    EXPECT_FALSE(Model().OnBoard(b));
}

TEST_F(PlayBoardTest, UndoPutsTilesBackInTheirDrawOrder)
{
    // Tiles are drawn in placement order so that each one's sides lie under its right and lower
    // neighbours; a tile brought back must not end up drawn over them.
    StartRound(Row4());
    auto [a, b] = FreePair();
    TapTile(a);
    TapTile(b);
    Seconds(0.2f);
    Press("PlayGameController.OnUndoClick");
    Seconds(0.5f);
    std::vector<int> drawn;
    // Children are drawn in list order, so reading them in sequence gives the draw order. Children
    // without a tile component are passed over, and the rest must match the model's placement
    // order exactly.
    for (const auto& child : play_->TemplateGroup()[0]->children())
        if (auto* view = child->GetComponent<CardTemplateController>()) drawn.push_back(view->CurrentCard);
    EXPECT_EQ(drawn, Model().AllCardTemplateHandler());
}

TEST_F(PlayBoardTest, UndoWithEmptyHistoryChangesNothing)
{
    StartRound(Row4());
    // auto makes a copy here; a reference would follow the model and compare equal whatever undo
    // did.
    auto before = Model().ListCardCanClick();
    Press("PlayGameController.OnUndoClick");
    Step();
    EXPECT_EQ(Model().ListCardCanClick(), before);
    EXPECT_TRUE(play_->canClick);
}

TEST_F(PlayBoardTest, HintSpendsOneAndFramesAFreePair)
{
    StartRound(Row4());
    int hints = game_->GetHint();
    ASSERT_GT(hints, 0);
    Press("PlayGameController.OnHightLightClick");
    EXPECT_EQ(game_->GetHint(), hints - 1);
    EXPECT_EQ(play_->HintNum()->text, std::to_string(hints - 1));
    ASSERT_TRUE(play_->isAnimHightlight());
    ASSERT_TRUE(play_->HightLight1()->activeSelf());
    ASSERT_TRUE(play_->HightLight2()->activeSelf());
    // Finds the free tile a frame sits on by comparing positions, or gives -1 when there is none.
    // The asserts on both results come before they are used as tile ids.
    auto framed = [&](engine::GameObject* frame) {
        for (int id : Model().ListCardCanClick())
            if (engine::Vec3::Distance(Tile(id)->position(), frame->position()) < 1e-4f) return id;
        return -1;
    };
    int chosen = framed(play_->HightLight1()), partner = framed(play_->HightLight2());
    ASSERT_GE(chosen, 0);
    ASSERT_GE(partner, 0);
    EXPECT_NE(chosen, partner);
    EXPECT_EQ(Model().Card(chosen).CardIndex, Model().Card(partner).CardIndex);
    // A second hint while one shows spends nothing; the frames stay until the next tap.
    Press("PlayGameController.OnHightLightClick");
    EXPECT_EQ(game_->GetHint(), hints - 1);
    Seconds(4.1f);
    EXPECT_TRUE(play_->isAnimHightlight());
    // Tapping a framed tile clears the hint as well; it is not reserved for taps on the
    // background.
    TapTile(chosen);
    EXPECT_FALSE(play_->isAnimHightlight());
    EXPECT_FALSE(play_->HightLight1()->activeSelf());
}

TEST_F(PlayBoardTest, HintWithNoneLeftOffersTheVideoAndSpendsNothing)
{
    StartRound(Row4());
    // Adding the negated count brings it to zero whatever the player starts with.
    game_->AddHint(-game_->GetHint());
    Press("PlayGameController.OnHightLightClick");
    EXPECT_TRUE(play_->AdHint()->activeSelf());
    EXPECT_EQ(game_->GetHint(), 0);
    EXPECT_FALSE(play_->isAnimHightlight());
    Press("PlayGameController.OnHideAdHint");
    EXPECT_FALSE(play_->AdHint()->activeSelf());
}

// "Watch video" on the offer: with a video ready the hint comes when the video closes; with none
// the toast says why and no hint is given.
TEST_F(PlayBoardTest, WatchingTheOfferedVideoGrantsTheHint)
{
    std::vector<std::string> tips;
    // Keeps only lines that begin with the toast prefix, as rfind with position 0 tests just the
    // start of the line.
    const int subscription = engine::Log::Subscribe([&](const std::string& line, const std::string&, engine::LogType) {
        if (line.rfind("ShowTips:", 0) == 0) tips.push_back(line);
    });
    StartRound(Row4());
    // The case without a video has to run first, because nothing in the loop takes a ready video
    // away again.
    for (const bool ready : {false, true}) {
        SCOPED_TRACE(ready ? "a video is ready" : "no video");
        if (ready) testsupport::ReadyVideos();
        tips.clear();
        // Clears the previous round's count too, so the number checked below is the gain from this
        // video alone.
        game_->AddHint(-game_->GetHint());
        Press("PlayGameController.OnHightLightClick");
        ASSERT_TRUE(play_->AdHint()->activeSelf());
        Press("PlayGameController.OnWatchVideoClick");
        EXPECT_FALSE(play_->AdHint()->activeSelf());
        // Gives the video time to close, as the hint is granted at that point and not at the
        // press.
        Step(120);
        const int granted = ready ? 1 : 0;  // the configuration's VideosGift
        EXPECT_EQ(game_->GetHint(), granted);
        if (ready) EXPECT_EQ(play_->HintNum()->text, "1") << "the counter shows the new total";
        EXPECT_EQ(tips, ready ? std::vector<std::string>{}
                              : std::vector<std::string>{"ShowTips:" + PuzzleADManager::kTipTryLater});
    }
    // The callback holds a reference to the local tips, so it must be removed before they go out
    // of scope.
    engine::Log::Unsubscribe(subscription);
}

TEST_F(PlayBoardTest, ShuffleKeepsTheFacesAndEmptiesUndo)
{
    StartRound(Stacks());
    auto [a, b] = FreePair();
    // A pair is matched first so that there is history for the shuffle to discard.
    TapTile(a);
    TapTile(b);
    Seconds(0.3f);
    // Taken after the match, so it holds the two tiles left; the shuffle may move these faces but
    // not change them.
    auto faces = FacesOnBoard();
    Press("PlayGameController.OnShuffleClick");
    int shrink = play_->tweenId();
    EXPECT_FALSE(play_->canClick);
    EXPECT_FALSE(play_->ShuffleBtn()->interactable);
    EXPECT_EQ(Model().HistoryDepth(), 0u);
    // A second tap while the board shrinks does nothing.
    play_->OnShuffleClick();
    // The handler is called directly, past the disabled button. An unchanged tween id shows that
    // it did not start a second shrink.
    EXPECT_EQ(play_->tweenId(), shrink);
    Seconds(1.5f);
    EXPECT_EQ(FacesOnBoard(), faces);
    EXPECT_TRUE(play_->canClick);
    EXPECT_TRUE(play_->ShuffleBtn()->interactable);
    EXPECT_FALSE(play_->isCheckShuffle());
    EXPECT_EQ(play_->TableCard()->localScale(), engine::Vec3(1, 1, 1));
    // Undo right after a shuffle does nothing.
    play_->OnUndoClick();
    // Still two tiles: the pair matched before the shuffle does not come back.
    EXPECT_EQ(Model().TilesOnBoard(), 2);
}

TEST_F(PlayBoardTest, ShuffleOfTwoStackedTilesLaysThemSideBySide)
{
    StartRound(Stacks());
    auto [a, b] = FreePair();
    TapTile(a);
    TapTile(b);
    Seconds(0.3f);
    Press("PlayGameController.OnShuffleClick");
    Seconds(1.5f);
    const auto& free = Model().ListCardCanClick();
    ASSERT_EQ(free.size(), 2u);
    // The two remaining tiles end at positions two apart on layer 0, both free and with equal
    // faces, so the last pair can be matched and the board cleared.
    EXPECT_EQ(Model().Card(free[0]).Position, 149);
    EXPECT_EQ(Model().Card(free[1]).Position, 151);
    EXPECT_EQ(Model().Card(free[0]).CardIndex, Model().Card(free[1]).CardIndex);
    for (int id : free) EXPECT_EQ(Tile(id)->parent(), play_->TemplateGroup()[0]);
}

}  // namespace
