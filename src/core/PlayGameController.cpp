/*
 * Runs one round from the deal to the win. InitTable chooses a layout, clears the old round, deals
 * and builds the tiles; after that, taps, undo, redo and shuffles change the board model, and
 * CheckBlockPerCard turns its new state into a reaction: a win, a highlight or a shuffle. The
 * model holds the rules, while the view, the flight, the hint and the shuffle helpers show them.
 * Much of their work ends in tween callbacks, so code that cancels all tweens must also reset or
 * settle those helpers.
 */
#include "core/PlayGameController.h"

#include <algorithm>

#include "config/Lang.h"
#include "core/CardTemplateController.h"
#include "core/ExitGamePopup.h"
#include "core/HeldBoosters.h"
#include "core/ProgressBar.h"
#include "core/PuzzleMatchManager.h"
#include "core/RoundStore.h"
#include "core/RoundTitle.h"
#include "core/SavedRound.h"
#include "core/SceneManager.h"
#include "core/TileSets.h"
#include "core/WinGameController.h"
#include "core/WinPopup.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "ui/BaseScene.h"
#include "ui/BubbleManager.h"
#include "ui/PlaySound.h"
#include "ui/PopupQueue.h"
#include "ui/PuzzleADManager.h"
#include "ui/ScreenPanel.h"
#include "ui/SoundManager.h"

using GameMode = SceneManager::GameMode;

namespace {

// Faces dealt when the scene gave no tile pictures (the board still plays, faces unseen).
constexpr int kFallbackFaces = 42;
// Counted from the last match: the pair reaches the tray after 0.7 s, so its flight is seen in
// full before WinGame cancels the tweens.
constexpr float kWinDelaySeconds = 1;
const char* const kDamagedLayoutTip = "关卡数据损坏";

}  // namespace

PlayGameController::PlayGameController() = default;

PlayGameController::~PlayGameController() = default;

void PlayGameController::Awake()
{
    // A canvas group handed over by UseScene before this runs is kept.
    if (!scene_.PlayGame && gameObject()) scene_.PlayGame = GetComponent<engine::CanvasGroup>();
}

void PlayGameController::UseScene(SceneParts parts)
{
    // Parts without a canvas group keep the one Awake found, or the screen could no longer be
    // shown or hidden through it.
    if (!parts.PlayGame) parts.PlayGame = scene_.PlayGame;
    scene_ = std::move(parts);
}

void PlayGameController::Start()
{
    // InitTable calls this too, because a board may be dealt before the engine gets here; the
    // second call must change nothing.
    if (started_) return;
    started_ = true;
    if (scene_.FirstIndex) {
        // The place of the first cell is read once, and BoardParts passes it to the view for
        // laying out the tiles.
        scene_.StartPosX = scene_.FirstIndex->localPosition().x;
        scene_.StartPosY = scene_.FirstIndex->localPosition().y;
    }
    if (controls_) controls_->Start();
    hintShow_.RecordRest();
}

void PlayGameController::Update()
{
    hintShow_.Tick(engine::Time::deltaTime());
    // Set anew at each update, so the clock is released as soon as nothing covers the board.
    clock_.Hold(PopupQueue::Covered());
}

board::RandomRange PlayGameController::Random() const
{
    return [](int min, int max) { return engine::Random::Range(min, max); };
}

uint64_t PlayGameController::DailySeed(int year, int dayOfYear)
{
    // A day of the year stays below 1000, so two dates cannot share a seed: day 60 of 2024 gives
    // 2024060.
    return static_cast<uint64_t>(year) * 1000 + static_cast<uint64_t>(dayOfYear);
}

board::RandomRange PlayGameController::DealRandom() const
{
    SceneManager* game = SceneManager::instance;
    // Decided by the game mode, not by the request. Without a source for the day, a daily board
    // falls back to the ordinary random sequence.
    if (!game || game->m_GameMode != GameMode::Daily || !dailyDay) return Random();
    const auto [year, day] = dailyDay();
    return board::SeededRange(DailySeed(year, day));
}

CardTemplateController* PlayGameController::CardView(int id) const
{
    return boardView_.View(id);
}

// ---- Board set-up -------------------------------------------------------------------------------

bool PlayGameController::CanDeal(const RoundRequest& request, std::string* why) const
{
    SceneManager* game = SceneManager::instance;
    // A campaign layout is really read here and then dropped, so a damaged one is found before the
    // round starts; that path draws no random number.
    if (!request.IsDaily() || !game) return ChooseLayout(request, Random(), why).has_value();
    // Without drawing the day's layout: the check must not move the game's random sequence.
    if (std::min({game->X_Pos.size(), game->Y_Pos.size(), game->Z_Pos.size()}) > 0) return true;
    if (why) *why = "no layout for a daily board";
    return false;
}

// Gives the layout with its daily number, or 0 in its place for a campaign level. Nothing in the
// round changes here, so CanDeal can use it as a check.
std::optional<std::pair<board::Layout, int>> PlayGameController::ChooseLayout(const RoundRequest& request,
                                                                              const board::RandomRange& deal,
                                                                              std::string* why) const
{
    SceneManager* game = SceneManager::instance;
    if (!game) {
        if (why) *why = "no game state";
        return std::nullopt;
    }
    if (request.IsDaily()) {
        // A layout needs its entry in all three lists, so the shortest one sets the count: sizes
        // 50, 50 and 48 leave 48 layouts.
        int count = static_cast<int>(std::min({game->X_Pos.size(), game->Y_Pos.size(), game->Z_Pos.size()}));
        if (count < 1) {
            if (why) *why = "no layout for a daily board";
            return std::nullopt;
        }
        // Layout numbers start at 1: with 48 layouts the draw covers 0 to 47 and the result 1 to
        // 48.
        int daily = board::Draw(deal, 0, count - 1) + 1;
        auto layout = game->CampaignLayout(daily, why);
        if (!layout) return std::nullopt;
        return std::make_pair(std::move(*layout), daily);
    }
    auto layout = game->CampaignLayout(request.level, why);
    if (!layout) return std::nullopt;
    return std::make_pair(std::move(*layout), 0);
}

void PlayGameController::InitTable(const RoundRequest& request)
{
    std::string why;
    if (request.saved) {
        // The request becomes the current round only once the saved one has been restored.
        if (!ResumeTable(*request.saved, &why))
            engine::Log::Error("PlayGameController: cannot continue " + why);
        else
            round_ = request;
        return;
    }
    // One source serves the choice of layout, the deal and the pairing, in that order. A daily
    // board repeats for the same seed only while the order and number of draws stay the same.
    const board::RandomRange deal = DealRandom();
    auto chosen = ChooseLayout(request, deal, &why);
    // Leaves before the old round is touched, so its board and its stored copy survive a layout
    // that cannot be read.
    if (!chosen) {
        if (auto* toast = tovrel::BubbleManager::Instance()) toast->ShowTips(kDamagedLayoutTip);
        engine::Log::Error("PlayGameController: cannot start " + why);
        return;
    }
    const board::Layout& layout = chosen->first;
    round_ = request;
    if (request.IsDaily())
        indexDaily = chosen->second;
    else
        CurrentLevel = request.level;
    Start();

    // Another board replaces the round that was kept for a later start.
    roundstore::Drop();
    played_ = false;
    // The game state exists here, since ChooseLayout fails without it. The pictures must be set
    // before the deal, which takes its number of faces from them.
    UseTileSet(request.tileSet ? *request.tileSet : tilesets::StyleOf(SceneManager::instance->GetCurrentTile()));
    // Has to come before the deal: it ends in ClearCache, which destroys the old tiles and
    // replaces the board.
    PrepareRound();

    int faces = MainSpriteCard.empty() ? kFallbackFaces : static_cast<int>(MainSpriteCard.size());
    if (!board_.Deal(layout, faces, static_cast<int>(scene_.TemplateGroup.size()), deal)) {
        engine::Log::Error("PlayGameController: the layout could not be dealt (" + why + ")");
    }
    boardView_.CreateTiles();
    boardView_.Fit(layout);
    // The free flags must be up to date before PairFaces works on the free tiles; it returns the
    // tiles whose pictures then have to be redrawn.
    CheckBlockPerCard();
    for (int id : board_.PairFaces(deal)) boardView_.ShowFace(id);

    LoopTime();
    // The tweens were already cancelled in ClearCache, so the flight may simply forget its ids and
    // park the tray.
    matchFlight_.Reset();
    boardView_.HightLightAll();
    heldboosters::MoveHintsToRound();  // hints won on the map are this round's to use
    ShowHintCount();
    // The pairing gave the free tiles their faces after the free-tile update counted them.
    ShowPairsLeft();
}

void PlayGameController::UseTileSet(int style)
{
    TileSetInUse = style;
    MainSpriteCard = SpritesFor(TileSetInUse);
    auto first = MainSpriteCard.empty() ? nullptr : MainSpriteCard[0];
    // The prototype gets the first picture as well, before CreateTiles uses it; with no pictures
    // at all it is given null.
    if (scene_.TemplateCard)
        if (auto* prototype = scene_.TemplateCard->GetComponent<CardTemplateController>();
            prototype && prototype->Block)
            prototype->Block->SetSprite(first);
    for (engine::GameObject* frame : {scene_.HightLight1, scene_.HightLight2})
        if (auto* image = frame ? frame->GetComponent<engine::Image>() : nullptr) image->SetSprite(first);
}

void PlayGameController::PrepareRound()
{
    CurrentStatus = GameStatus::Normal;
    if (controls_) controls_->HidePausePanel();
    if (scene_.Win) scene_.Win->SetActive(false);

    // LoadMapData.
    ResetHintAnim();
    CheckShuffleBtn();
    shuffle_.Reset();
    ShowTitle();
    // Looked up once and then kept: first below this object, then in the whole scene, inactive
    // objects included.
    if (!progressBar) {
        if (gameObject()) progressBar = gameObject()->GetComponentInChildren<ProgressBar>(true);
        if (!progressBar)
            engine::Engine::ForEachComponent(
                [&](engine::Component& c) {
                    if (!progressBar) progressBar = dynamic_cast<ProgressBar*>(&c);
                },
                true);
    }
    clock_.Reset();
    ClearCache();
}

void PlayGameController::ShowTitle()
{
    SceneManager* game = SceneManager::instance;
    if (!scene_.levelNum || !game) return;
    if (game->m_GameMode == GameMode::Daily) {
        // With no source for the day the title is built from year 0 and day 0.
        const auto [year, day] = dailyDay ? dailyDay() : std::pair{0, 0};
        scene_.levelNum->SetText(roundtitle::Daily(year, day, TovrelGames::i18n::Lang::Instance().Language() == "cn"));
        return;
    }
    scene_.levelNum->SetText(roundtitle::Level(ShownLevel()));
}

int PlayGameController::ShownLevel() const
{
    // A faker level shows its own number, the one on the map, not the layout it plays.
    PuzzleMatchManager* match = PuzzleMatchManager::instance;
    // The order of choice is the faker level, then the game's last level, then the level of this
    // board when there is no game state.
    if (match && match->lastSelectedFakerLevel > 0) return match->lastSelectedFakerLevel;
    return SceneManager::instance ? SceneManager::instance->LastLevel : CurrentLevel;
}

void PlayGameController::ClearCache()
{
    // Comes before the tiles are destroyed, so that no tween or callback reaches a tile that is
    // gone. A win still waiting from the old board is dropped with the rest.
    engine::Tweens::KillAll();
    winTween_ = 0;
    hintShow_.Reset(-1);
    boardView_.DestroyTiles();
    // A new board also starts with no matches to undo or redo.
    board_ = board::Board();
    if (scene_.Selected) scene_.Selected->SetActive(false);
    // The selected card was one of the destroyed tiles, so the pointer must not outlive them.
    preSelectedCard = nullptr;
    isSelected = false;
    // A cancelled glide or shuffle can no longer turn taps back on, so it is done here.
    canClick = true;
    // The settings' shuffle switch holds for every new board, not only for the one it was set in.
    CheckShuffleBtn();
    if (scene_.AdHint) scene_.AdHint->SetActive(false);
    if (scene_.TableCard) scene_.TableCard->SetLocalScale(1);
}

void PlayGameController::SetLevel()
{
    if (SceneManager::instance) CurrentLevel = SceneManager::instance->CurrentMapData.Level;
}

BoardView::Parts PlayGameController::BoardParts() const
{
    // The layer list is passed by address, so it stays tied to scene_. The start position is
    // filled in by Start, which InitTable runs before it builds the tiles.
    return {.prototype = scene_.TemplateCard,
            .layers = &scene_.TemplateGroup,
            .table = scene_.TableCard,
            .selected = scene_.Selected,
            .frame1 = scene_.HightLight1,
            .frame2 = scene_.HightLight2,
            .tray = scene_.AnimHolder,
            .rest1 = scene_.Pos1,
            .rest2 = scene_.Pos2,
            .startX = scene_.StartPosX,
            .startY = scene_.StartPosY,
            .width = scene_.WidthPerCard,
            .height = scene_.HeightPerCard};
}

HintShow::Parts PlayGameController::HintParts() const
{
    return {.frame1 = scene_.HightLight1,
            .frame2 = scene_.HightLight2,
            .button = scene_.HintBtn,
            .animator = scene_.HintAnim};
}

MatchFlight::Parts PlayGameController::FlightParts() const
{
    // Put together on each call, so the flight sees the parts of the latest UseScene.
    return {.flying = scene_.AnimTemp,
            .anim1 = scene_.Anim1,
            .anim2 = scene_.Anim2,
            .rest1 = scene_.Pos1,
            .rest2 = scene_.Pos2,
            .dis1 = scene_.Dis1,
            .dis2 = scene_.Dis2,
            .blast1 = scene_.blastparticle1,
            .blast2 = scene_.blastparticle2,
            .tray = scene_.AnimHolder,
            .trayStart = scene_.AnimStart,
            .trayTarget = scene_.AnimTarget};
}

void PlayGameController::EnableShuffleButton(bool enable)
{
    // Enabling does not force the button on; the shuffle switch still decides. Disabling is
    // unconditional.
    if (enable)
        CheckShuffleBtn();
    else if (scene_.ShuffleBtn)
        scene_.ShuffleBtn->interactable = false;
}

void PlayGameController::CheckShuffleBtn()
{
    // Without a game state there is no switch to ask, and the button stays usable.
    if (scene_.ShuffleBtn)
        scene_.ShuffleBtn->interactable = !SceneManager::instance || SceneManager::instance->CheckShuffle();
}

// ---- Free tiles and the round end ----------------------------------------------------------------

void PlayGameController::CheckBlockPerCard()
{
    // The model is updated first, then the tiles, then the reaction, so a win or a shuffle starts
    // from a board that already shows its new state.
    board::Board::Reaction reaction = board_.UpdateFree();
    boardView_.ApplyFree();
    React(reaction);
}

void PlayGameController::React(board::Board::Reaction reaction)
{
    switch (reaction) {
        case board::Board::Reaction::Empty:
            ArmWin();
            break;
        case board::Board::Reaction::HasPair:
            boardView_.HightLightAll();
            break;
        case board::Board::Reaction::NoPair:
            OnShuffleLose();
            break;
    }
}

bool PlayGameController::OnCheckLose() const
{
    return board_.OnCheckLose();
}

void PlayGameController::ArmWin()
{
    // An emptied board can be reported more than once, but one win is enough. The id alone proves
    // nothing, because cancelling all tweens leaves it behind, so the tween is looked up as well.
    if (CurrentStatus == GameStatus::Win || (winTween_ && engine::Tweens::Find(winTween_))) return;
    winTween_ = engine::Tweens::DelayedCall(kWinDelaySeconds, [this] {
                    winTween_ = 0;
                    WinGame();
                })->id();
}

bool PlayGameController::RoundOver() const
{
    // An empty board counts at once, although the status turns to Win a second later; undo, redo,
    // hints and shuffles must not slip into that gap.
    return CurrentStatus == GameStatus::Win || board_.TilesOnBoard() == 0;
}

void PlayGameController::LoopTime()
{
    clock_.Loop();
}

void PlayGameController::WinGame()
{
    // A second call would record the win and open the pop-up again.
    if (CurrentStatus == GameStatus::Win) return;
    CurrentStatus = GameStatus::Win;
    int time = clock_.Seconds();
    clock_.ShowTime();
    SceneManager* game = SceneManager::instance;
    if (game) game->SetPlayed();
    engine::Tweens::KillAll();
    // The tray's return was among the tweens: park it, so the last pair does not sit over the win.
    matchFlight_.Reset();
    winTween_ = 0;
    if (game) game->ShowIntertitialBanner();
    // A won round is not offered again.
    roundstore::Drop();

    if (game && game->m_GameMode == GameMode::Daily) {
        // A daily win hides the play screen and leaves the campaign record untouched.
        HidePlayGame();
    } else if (game) {
        PlaySound(SoundManager::Win);
        MapData& record = game->CurrentMapData;
        // Copied before the record changes, as record refers to the stored data. Lower is better
        // and 0 means no time yet: after 0, a time of 95 is stored; after 120, 95 replaces it;
        // after 80, 80 stays and is also shown as the best.
        int previous = record.Score;
        if (previous == 0 || time < previous) record.Score = time;
        record.Star = 1;
        int best = previous != 0 && time >= previous ? previous : time;
        if (auto* screen = scene_.Win ? scene_.Win->GetComponent<WinGameController>() : nullptr)
            screen->InitStar(best, time);
        // Saved only after both the score and the star are set.
        game->SavePoint();
    }
    if (scene_.Win) {
        scene_.Win->SetActive(true);
        scene_.Win->SetAsLastSibling();
    }

    int stars = progressBar ? ProgressBar::StarsFor(time, progressBar->star1, progressBar->star2, progressBar->star3)
                            : ProgressBar::StarsFor(time, 250, 200, 150);
    // A campaign win is recorded under the number the player saw (a faker level's own number).
    int level = game && game->m_GameMode == GameMode::Daily ? CurrentLevel : ShownLevel();
    // The pop-up receives copies of the stars, time and level, so it does not depend on this round
    // still being there when it opens.
    if (PuzzleMatchManager::instance && PuzzleMatchManager::instance->BaseScene)
        PuzzleMatchManager::instance->BaseScene->OpenPopup(
            WinPopup::Path,
            [stars, time, level](Popup* popup) {
                if (auto* win = dynamic_cast<WinPopup*>(popup)) win->SetStars(stars, time, level);
            },
            true);
    if (onRoundWon) onRoundWon();
}

void PlayGameController::UnPause()
{
    engine::Tweens::KillAll();
    // Cleared so that ArmWin below can start the wait again; an emptied board then gets its full
    // second anew.
    winTween_ = 0;
    CurrentStatus = GameStatus::Normal;
    LoopTime();
    // Cancelling every tween also cancelled the timers that finish what was under way: a hint,
    // a tile gliding back, a shuffle, the win of an emptied board. None may be lost.
    hintShow_.SettleCancelled();
    matchFlight_.SettleCancelled();
    shuffle_.SettleCancelled();
    if (board_.TilesOnBoard() == 0) ArmWin();
}

// ---- Screen and controls -------------------------------------------------------------------------

void PlayGameController::ShowPlayGame()
{
    if (openRobPos) openRobPos(1);
    ShowHintCount();
    IsShowing = true;
    screenpanel::SetShown(scene_.PlayGame, true, gameObject());
    // Told after the panel is shown, and before the outside hook.
    if (controls_) controls_->OnScreenShown();
    if (onShown) onShown();
}

void PlayGameController::HidePlayGame()
{
    if (openRobPos) openRobPos(0);
    IsShowing = false;
    screenpanel::SetShown(scene_.PlayGame, false, gameObject());
}

void PlayGameController::UseControls(PlayScreenControls* controls)
{
    // The old controls are released before the new ones are attached, so two sets never act on one
    // round. Null just detaches.
    if (controls_) controls_->SetHost(nullptr);
    controls_ = controls;
    if (controls_) controls_->SetHost(this);
}

void PlayGameController::OnBackPressed()
{
    const bool playing = (CurrentStatus == GameStatus::Normal || CurrentStatus == GameStatus::Pause) &&
                         board_.TilesOnBoard() > 0 && !WinPending();
    ::BaseScene* host = PuzzleMatchManager::instance ? PuzzleMatchManager::instance->BaseScene : nullptr;
    // With nothing left to pause, or nowhere to open the pop-up, back leaves at once.
    if (!playing || !host) {
        OnBackClick();
        return;
    }
    // Paused as the settings button pauses, so that the exit pop-up's resume picks the round up.
    PlaySound(SoundManager::Click);
    if (controls_) {
        controls_->isClickPause = true;
        controls_->clickingPause = false;
    }
    // The round is paused and kept before the pop-up opens, so leaving from there finds it already
    // stored.
    PauseRound();
    host->OpenPopup(ExitGamePopup::Path, nullptr, true);
}

void PlayGameController::PauseRound()
{
    CurrentStatus = GameStatus::Pause;
    KeepRound();
}

// ---- Selection, matching, undo --------------------------------------------------------------------

void PlayGameController::ClearSelection()
{
    isSelected = false;
    preSelectedCard = nullptr;
    if (scene_.Selected) scene_.Selected->SetActive(false);
}

void PlayGameController::OnSelectCardClick(CardTemplateController* card)
{
    ResetHintAnim();
    OnHidePause();
    // The hint animation and the pause panel have been dealt with even if the tap is refused here.
    // A matched tile leaves the model at once, so tapping it in flight does nothing.
    if (!canClick || !card || !board_.OnBoard(card->CurrentCard)) return;
    hintShow_.Cancel();
    auto select = [this, card] {
        isSelected = true;
        preSelectedCard = card;
        if (scene_.Selected) {
            scene_.Selected->SetPosition(card->gameObject()->position());
            scene_.Selected->SetActive(true);
            scene_.Selected->SetAsLastSibling();
        }
    };
    // The first tap only selects; there is nothing to compare it with yet.
    if (!isSelected || !preSelectedCard) {
        select();
        PlaySound(SoundManager::FlipCard);
        return;
    }
    PlaySound(SoundManager::FlipCard);
    if (card == preSelectedCard) {
        // A tile is never its own pair: a second tap takes the selection away.
        ClearSelection();
        return;
    }
    int first = preSelectedCard->CurrentCard, second = card->CurrentCard;
    // Equal faces can fail too, for example when the board's rules do not let the pair go; then
    // there is no mismatch sound or shake, and the selection just moves to the second tile.
    if (!board_.CanMatch(first, second)) {
        if (board_.Card(first).CardIndex != board_.Card(second).CardIndex) {
            // Two different faces: both tiles shake their heads with a sound of their own.
            PlaySound(SoundManager::Mismatch);
            boardView_.Shake(first);
            boardView_.Shake(second);
        }
        select();
        return;
    }
    // Recorded in the order of selection, which undo and redo read back later. The flight then
    // takes both tiles off the model, and only after that can the free tiles be worked out.
    board_.PushMatch(first, second);
    matchFlight_.FlyPair(first, second);
    CheckBlockPerCard();
    ClearSelection();
    if (checkRedPacket) checkRedPacket();
    clock_.MatchBonus();
    // Kept last, so the stored round includes the match and the clock's bonus.
    KeepRound();
}

void PlayGameController::OnBlockClick()
{
    PlaySound(SoundManager::NoMatch);
}

void PlayGameController::OnBgClick()
{
    // While taps are off, the selection and the hint stay as they are.
    if (!canClick) return;
    ClearSelection();
    // A hint lasts until the next tap, on a tile or beside the board.
    hintShow_.Cancel();
}

void PlayGameController::OnUndoClick()
{
    PlaySound(SoundManager::Click);
    // Once the board is empty the win is on its way; bringing tiles back would undo it half-way.
    if (!canClick || board_.HistoryDepth() == 0 || RoundOver()) return;
    // Gives the pair in its recorded order. The first tile returns without reactions and the
    // second with them.
    auto match = board_.PopMatch();
    if (!match) return;
    hintShow_.Cancel();  // the pair it pointed at may be taken apart
    ClearSelection();
    // Between the two tiles the board is in no state the player ever saw; only the second
    // put-back runs the reactions, so the half-restored board cannot start a shuffle.
    matchFlight_.AppearCard(match->first, false);
    matchFlight_.AppearCard(match->second, true);
    KeepRound();
}

void PlayGameController::OnRedoClick()
{
    PlaySound(SoundManager::Click);
    if (!canClick || board_.RedoDepth() == 0 || RoundOver()) return;
    // Takes the pair from the undone matches, so PushMatch is not called here; the flight and the
    // free-tile update run as for a tap.
    auto match = board_.RedoMatch();
    if (!match) return;
    hintShow_.Cancel();
    ClearSelection();
    // The same as tapping the two tiles again, except that the undone matches after it stay.
    matchFlight_.FlyPair(match->first, match->second);
    CheckBlockPerCard();
    if (checkRedPacket) checkRedPacket();
    clock_.MatchBonus();
    KeepRound();
}

// ---- Hint -------------------------------------------------------------------------------------------

void PlayGameController::ShowHintCount()
{
    if (!scene_.HintNum || !SceneManager::instance) return;
    std::string count = std::to_string(SceneManager::instance->GetHint());
    // A count of 0 shows as a plus, since tapping the button then opens the offer instead of a
    // hint.
    scene_.HintNum->SetText(count == "0" ? "+" : count);
}

void PlayGameController::OnHightLightClick()
{
    ResetHintAnim();
    PlaySound(SoundManager::PlayGameBtn);
    SceneManager* game = SceneManager::instance;
    if (!game) return;
    // Nothing is spent or shown on the board; the player gets the offer panel, if the scene has
    // one.
    if (game->GetHint() == 0) {
        if (scene_.AdHint) {
            scene_.AdHint->SetActive(true);
            scene_.AdHint->SetAsLastSibling();
        }
        return;
    }
    // A hint already up is not paid twice; the rule's free pointer gives way to a paid hint.
    if (hintShow_.Showing() && !freePointer_) return;
    freePointer_ = false;
    // Paid before it is shown, and the label is refreshed at once so that it matches the stored
    // count.
    game->AddHint(-1);
    ShowHintCount();
    ClearSelection();
    hintShow_.Show();
    if (onHintUsed) onHintUsed();
}

void PlayGameController::PointAtFreePair()
{
    // Shows a pair without spending a hint and without reporting one as used.
    if (RoundOver() || !canClick) return;
    ClearSelection();
    hintShow_.Show();
    // Set from what is really on show, so a hint that found nothing to point at leaves no free
    // pointer behind.
    freePointer_ = hintShow_.Showing();
}

bool PlayGameController::TipsHidden() const
{
    return SceneManager::TipsHidden();
}

void PlayGameController::TakeBackPointer()
{
    // Takes down only the free pointer; a hint the player paid for stays up.
    if (freePointer_ && hintShow_.Showing()) hintShow_.Off();
    freePointer_ = false;
}

void PlayGameController::OffHint()
{
    hintShow_.Off();
}

void PlayGameController::ResetHintAnim()
{
    hintShow_.ResetAnim();
}

void PlayGameController::OnHideAdHint()
{
    PlaySound(SoundManager::Click);
    if (scene_.AdHint) scene_.AdHint->SetActive(false);
}

void PlayGameController::OnWatchVideoClick()
{
    PlaySound(SoundManager::Click);
    if (scene_.AdHint) scene_.AdHint->SetActive(false);
    // The offer's video goes through the one rewarded-video service: the hint comes when the
    // video closes, and a video that cannot be shown is explained on the toast.
    if (auto* ads = PuzzleADManager::Instance())
        ads->ShowRewardVideo(HintVideoKey, [] {
            // The game state is looked up when the video closes, not when it starts, because it
            // may have gone in between.
            if (SceneManager::instance) SceneManager::instance->HandleOnRewardedVideoAdClosed();
        });
}

// ---- Shuffle ----------------------------------------------------------------------------------------

void PlayGameController::OnShuffleClick()
{
    PlaySound(SoundManager::PlayGameBtn);
    // Refused before the booster is spent, so a tap at the wrong moment costs nothing.
    if (!canClick || RoundOver()) return;
    played_ = true;                // kept from here on, the shuffle's own writes included
    heldboosters::SpendShuffle();  // a shuffle won on the map goes first
    shuffle_.Begin();
    if (onShuffleUsed) onShuffleUsed();
}

void PlayGameController::OnShuffleLose()
{
    // The automatic shuffle, reached when no free pair is left. Unlike the button it spends no
    // booster and does not report a shuffle as used.
    if (RoundOver()) return;
    shuffle_.Begin();
}
