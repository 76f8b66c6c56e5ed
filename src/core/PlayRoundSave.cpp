// The play screen's side of a kept round: what is written at each match, undo, redo, shuffle and
// pause, and how a stored board is set up again; and the pairs-left counter.
#include <algorithm>
#include <cmath>
#include <tuple>

#include "config/Lang.h"
#include "core/PlayGameController.h"
#include "core/ProgressBar.h"
#include "core/PuzzleMatchManager.h"
#include "core/RoundStore.h"
#include "core/SavedRound.h"
#include "core/SceneManager.h"
#include "core/TileSets.h"
#include "engine/GameObject.h"
#include "engine/Text.h"

using GameMode = SceneManager::GameMode;

namespace {

// Faces dealt when the scene gave no tile pictures (as at board set-up).
constexpr int kFallbackFaces = 42;

}  // namespace

// The singular is for exactly one pair, so 0 reads "0 pairs" and 1 reads "1 pair"; the Chinese
// form has no plural.
std::string PlayGameController::PairsLeftText(int pairs, bool chinese)
{
    if (chinese) return std::to_string(pairs) + " 对";
    return std::to_string(pairs) + (pairs == 1 ? " pair" : " pairs");
}

void PlayGameController::ShowPairsLeft()
{
    if (!scene_.PairsLeft) return;
    bool chinese = TovrelGames::i18n::Lang::Instance().Language() == "cn";
    scene_.PairsLeft->SetText(PairsLeftText(board_.PairsAvailable(), chinese));
}

// Gathers the round without changing it or writing it; SaveRound does the writing. Without a
// SceneManager the mode falls back to Arcade and the level to CurrentLevel.
SavedRound PlayGameController::CaptureRound() const
{
    SavedRound round;
    SceneManager* game = SceneManager::instance;
    bool daily = game && game->m_GameMode == GameMode::Daily;
    // Any mode other than Daily is stored as Arcade, so the code that reads it back has two cases
    // to tell apart.
    round.mode = static_cast<int>(daily ? GameMode::Daily : GameMode::Arcade);
    round.level = CurrentLevel;
    if (game) {
        round.shownLevel = game->LastLevel;
        round.levelForView = game->LastLevelForView;
        if (!daily) round.level = game->CurrentMapData.Level;
    }
    if (PuzzleMatchManager* match = PuzzleMatchManager::instance) {
        round.selectedLevel = match->lastSelectedLevel;
        round.fakerLevel = match->lastSelectedFakerLevel;
    }
    if (daily) {
        round.dailyYear = round_.dailyYear;
        round.dailyDay = round_.dailyDay;
    }
    round.indexDaily = indexDaily;
    // SavedLayout picks the layout by mode, level and indexDaily, so all three must be filled in
    // before this line. RestoredBoard later compares this print with a fresh one.
    if (auto layout = SavedLayout(round, nullptr)) round.layoutPrint = SavedRound::PrintOf(*layout);
    round.tileSet = TileSetInUse;
    round.time = clock_.Seconds();
    if (progressBar) {
        round.bonus = progressBar->time;
        // The stars cannot be worked out again from time and bonus: with star3 at 150, second 152
        // puts it out, and a match bonus of 5 then brings the sum to 147, yet the star stays out.
        round.stars = {progressBar->StarLit(1), progressBar->StarLit(2), progressBar->StarLit(3)};
    }
    round.curShowHint = hintShow_.Walk();
    round.boardScale = scene_.TemplateGroup.empty() || !scene_.TemplateGroup[0]
                           ? boardView_.Scale()
                           : scene_.TemplateGroup[0]->localScale().x;
    if (scene_.TableCard) {
        round.rootX = scene_.TableCard->localPosition().x;
        round.rootY = scene_.TableCard->localPosition().y;
    }
    round.board = board_.State();
    return round;
}

void PlayGameController::OnApplicationPause(bool paused)
{
    if (paused) SaveRound();
}

// Marks the round as played before saving, because SaveRound skips a round without that mark. A
// pause of the application alone does not set it.
void PlayGameController::KeepRound()
{
    played_ = true;
    SaveRound();
}

void PlayGameController::SaveRound()
{
    // When one of these holds nothing is written, so the call leaves the store as it was: an
    // unplayed deal, a won round or an empty board does not replace a kept one.
    if (!played_ || !SceneManager::instance || CurrentStatus == GameStatus::Win || board_.TileCount() == 0) return;
    roundstore::Write(CaptureRound());
}

// CaptureRound and RestoredBoard both find the layout here, so their prints compare like with
// like. `why` may be null.
std::optional<board::Layout> PlayGameController::SavedLayout(const SavedRound& round, std::string* why) const
{
    if (!SceneManager::instance) {
        if (why) *why = "no game state";
        return std::nullopt;
    }
    int level = round.mode == static_cast<int>(GameMode::Daily) ? round.indexDaily : round.level;
    return SceneManager::instance->CampaignLayout(level, why);
}

// Builds the board apart from the play screen and changes no member, so a refused round leaves the
// table as it is.
std::optional<board::Board> PlayGameController::RestoredBoard(const SavedRound& round, std::string* why) const
{
    auto refuse = [why](const std::string& reason) -> std::optional<board::Board> {
        if (why) *why = reason;
        return std::nullopt;
    };
    if (!SceneManager::instance) return refuse("no game state");
    std::string reason;
    std::optional<board::Layout> layout = SavedLayout(round, &reason);
    if (!layout) return refuse(reason);
    if (SavedRound::PrintOf(*layout) != round.layoutPrint) return refuse("the layout of the round has changed");
    // The range is checked before SpritesFor is asked for this set.
    if (round.tileSet < 0 || round.tileSet >= tilesets::kCount)
        return refuse("tile style " + std::to_string(round.tileSet) + " is unknown");
    // The finite test is needed beside the range: NaN is neither <= 0 nor > 10 and would pass both
    // comparisons.
    if (!std::isfinite(round.boardScale) || round.boardScale <= 0 || round.boardScale > 10 ||
        !std::isfinite(round.rootX) || !std::isfinite(round.rootY))
        return refuse("the board's place on the screen is damaged");
    const SpriteList& sprites = SpritesFor(round.tileSet);
    int faces = sprites.empty() ? kFallbackFaces : static_cast<int>(sprites.size());
    board::Board restored;
    if (!restored.Restore(round.board, static_cast<int>(scene_.TemplateGroup.size()), faces, &reason))
        return refuse(reason);
    return restored;
}

// Builds the whole board and drops it, so it refuses exactly what ResumeTable would refuse.
bool PlayGameController::CheckRound(const SavedRound& round, std::string* why) const
{
    return RestoredBoard(round, why).has_value();
}

bool PlayGameController::ResumeTable(const SavedRound& round, std::string* why)
{
    // Every refusal comes before the first change to the screen; past this point the resume runs
    // to its end.
    std::optional<board::Board> restored = RestoredBoard(round, why);
    if (!restored) return false;

    Start();
    UseTileSet(round.tileSet);
    PrepareRound();
    if (round.mode == static_cast<int>(GameMode::Daily))
        indexDaily = round.indexDaily;
    else
        CurrentLevel = round.level;
    hintShow_.Reset(round.curShowHint);
    // A resumed round counts as played, so an application pause before the next move still saves
    // it.
    played_ = true;
    // The board goes in before the view creates its tiles and before the tray loop walks its ids.
    // `restored` is spent after the move.
    board_ = std::move(*restored);
    boardView_.CreateTiles();
    // The stored board is shown where it was kept; the pan of the board before it must not carry over.
    boardView_.Restore(round.boardScale, round.rootX, round.rootY);
    // Matched tiles wait in the tray, as they do after their flight.
    for (int id = 0; id < board_.TileCount(); ++id)
        if (!board_.OnBoard(id)) boardView_.ParkInTray(id);

    // The clock comes first, since the star bar is restored for the time that clock_.Seconds()
    // then gives.
    clock_.Restore(round.time);
    if (progressBar) progressBar->Restore(round.bonus, round.stars, clock_.Seconds());
    matchFlight_.Reset();
    CheckBlockPerCard();
    LoopTime();
    boardView_.HightLightAll();
    ShowHintCount();
    ShowPairsLeft();
    return true;
}
