#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/BoardView.h"
#include "core/CardTemplateController.h"
#include "core/HintShow.h"
#include "core/MatchFlight.h"
#include "core/PlayScreenControls.h"
#include "core/RoundClock.h"
#include "core/RoundRequest.h"
#include "core/RuleTip.h"
#include "core/ShuffleRoutine.h"
#include "core/TileSets.h"
#include "core/board/Board.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Resources.h"
#include "engine/WallClock.h"

namespace engine {
class Animator;
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Text;
}  // namespace engine
class CardTemplateController;
class ProgressBar;
struct SavedRound;

// The play screen's controller: owns the round's board, turns taps into selections, matches,
// undo, hints and shuffles, runs the clock and ends the round. The board rules live in the model
// (board::Board); the views, flights, hint frames, shuffle routine and clock each have a helper
// that owns its slice of the round and reaches the rest through its own small Host interface.
class PlayGameController : public engine::Component,
                           public TileHost,
                           private BoardView::Host,
                           private HintShow::Host,
                           private MatchFlight::Host,
                           private ShuffleRoutine::Host,
                           private RoundClock::Host,
                           private PlayScreenControls::Host,
                           private RuleTip::Host {
public:
    enum class GameStatus : int32_t { Normal = 0, Win = 1, Lose = 2, Pause = 3 };

    PlayGameController();
    ~PlayGameController() override;

    // Round state.
    GameStatus CurrentStatus = GameStatus::Normal;
    int CurrentLevel = 1;
    int indexDaily = 0;
    bool IsShowing = false;
    static constexpr int MAX_SIZE_TABLE = board::kGridWidth;

    ::ProgressBar* progressBar = nullptr;  // found once at the first board set-up

    using SpriteList = TileSets::SpriteList;
    SpriteList MainSpriteCard;  // the tile set of the current round
    int TileSetInUse = 0;       // its style, 0..6 (the "TILES" value it came from)

    // Selection.
    bool canClick = true;
    bool isSelected = false;
    CardTemplateController* preSelectedCard = nullptr;

    // The play screen's objects, made by the scene builder and handed over once (any may be null).
    struct SceneParts {
        // Screen and top bar.
        engine::CanvasGroup* PlayGame = nullptr;  // null: the screen object's own group
        engine::Text* HintNum = nullptr;
        engine::Text* levelNum = nullptr;
        engine::Text* Time = nullptr;
        engine::Text* PairsLeft = nullptr;  // "3 pairs": the pairs among the free tiles
        engine::GameObject* Win = nullptr;  // win screen
        // Board.
        std::vector<engine::GameObject*> TemplateGroup;  // one container per layer, bottom first
        engine::GameObject* TemplateCard = nullptr;      // tile prototype
        engine::GameObject* TableCard = nullptr;         // board root
        engine::GameObject* FirstIndex = nullptr;        // marks cell (0, 0)
        engine::GameObject* Selected = nullptr;
        engine::GameObject* HightLight1 = nullptr;
        engine::GameObject* HightLight2 = nullptr;
        float StartPosX = 0, StartPosY = 0;  // taken again from FirstIndex at the first activation
        float WidthPerCard = 0, HeightPerCard = 0;
        float LayerOffsetX = 0, LayerOffsetY = 0;  // each layer container's offset per layer
        engine::Vec3 defaultBoardPos{0, 265, 0};
        TileSets* tileSets = nullptr;  // the seven sets; null: the scene's catalogue
        // Hint, tray and bursts.
        engine::GameObject* HintBtn = nullptr;
        engine::Animator* HintAnim = nullptr;
        engine::GameObject* AdHint = nullptr;
        engine::GameObject* AnimTemp = nullptr;
        engine::GameObject* AnimHolder = nullptr;
        engine::GameObject* AnimStart = nullptr;
        engine::GameObject* AnimTarget = nullptr;
        engine::GameObject* Anim1 = nullptr;
        engine::GameObject* Anim2 = nullptr;
        engine::GameObject* Pos1 = nullptr;
        engine::GameObject* Pos2 = nullptr;
        engine::GameObject* Dis1 = nullptr;
        engine::GameObject* Dis2 = nullptr;
        engine::GameObject* blastparticle1 = nullptr;
        engine::GameObject* blastparticle2 = nullptr;
        engine::Button* ShuffleBtn = nullptr;
    };
    // Takes the screen's objects from the scene builder, before the first round is set up.
    void UseScene(SceneParts parts);
    // The screen's objects under the Part's names, for the screens and tests that read them.
    engine::Text* HintNum() const { return scene_.HintNum; }
    engine::Text* levelNum() const { return scene_.levelNum; }
    engine::Text* Time() const { return scene_.Time; }
    engine::Text* PairsLeft() const { return scene_.PairsLeft; }
    engine::GameObject* Win() const { return scene_.Win; }
    const std::vector<engine::GameObject*>& TemplateGroup() const { return scene_.TemplateGroup; }
    engine::GameObject* TemplateCard() const { return scene_.TemplateCard; }
    engine::GameObject* TableCard() const { return scene_.TableCard; }
    engine::GameObject* Selected() const { return scene_.Selected; }
    engine::GameObject* HightLight1() const { return scene_.HightLight1; }
    engine::GameObject* HightLight2() const { return scene_.HightLight2; }
    TileSets* tileSets() const { return scene_.tileSets; }
    engine::GameObject* AdHint() const { return scene_.AdHint; }
    engine::GameObject* AnimHolder() const { return scene_.AnimHolder; }
    engine::Button* ShuffleBtn() const { return scene_.ShuffleBtn; }

    // Hooks set by the scene (empty: nothing).
    std::function<void(int)> openRobPos;   // rob entry: 1 show, 0 hide
    std::function<void()> checkRedPacket;  // red-packet check after a match
    std::function<void()> onShown;         // each time the screen is revealed (the rate prompt)
    // A round won, a hint spent, a shuffle asked for with the button (the achievements).
    std::function<void()> onRoundWon, onHintUsed, onShuffleUsed;
    // The daily challenge's selected day as {year, day of the year} (a stored daily round keeps it).
    std::function<std::pair<int, int>()> dailyDay;

    void Awake() override;
    // Records the rest positions of the board origin and the button list.
    void Start() override;
    // Hint button idle animation.
    void Update() override;
    // The game sent to the background (or its window left): the round is kept with its clock,
    // since the system may end the game there without a word.
    void OnApplicationPause(bool paused) override;

    // Board set-up of the round `request` asks for (its level or day already selected on the
    // game state, see LevelStart): a new deal of its layout, or its kept board set up again;
    // nothing (logged) when the layout or the kept board is refused.
    void InitTable(const RoundRequest& request);
    // Whether the layout `request` would deal (a campaign level's, or the daily pool) is there
    // and sound; `why` says what is wrong when not. Nothing is shown or logged.
    bool CanDeal(const RoundRequest& request, std::string* why) const;
    // Whether campaign level `level`'s layout can be dealt (CanDeal of its request).
    bool CanStartLevel(int level, std::string* why) const { return CanDeal(RoundRequest::Campaign(level), why); }
    // The request of the round on the board (retry deals it again).
    const RoundRequest& CurrentRound() const { return round_; }
    // CurrentLevel follows the current map record.
    void SetLevel();

    // Screens.
    void ShowPlayGame();
    void HidePlayGame();
    void delayHideDailyNotif() { ForControls(&PlayScreenControls::delayHideDailyNotif); }
    void showDaily(engine::DateTime date)
    {
        if (controls_) controls_->showDaily(date);
    }

    // Clock and round end.
    void LoopTime();
    void WinGame();
    void UnPause();

    // The play-screen controls beside the board (scene; null: none). They pause, resume and
    // hide the round through this controller.
    void UseControls(PlayScreenControls* controls);
    PlayScreenControls* Controls() const { return controls_; }
    // The first round's rule line (scene): it reads the round through this controller.
    void UseRuleTip(RuleTip& tip) { tip.SetHost(this); }
    // The controls' actions under their own names (their buttons, the pop-ups, the back key).
    void OnPauseGameClick() { ForControls(&PlayScreenControls::OnPauseGameClick); }
    void OnPauseClick() { ForControls(&PlayScreenControls::OnPauseClick); }
    void OnHidePause() { ForControls(&PlayScreenControls::OnHidePause); }
    void OnSoundClick() { ForControls(&PlayScreenControls::OnSoundClick); }
    void CheckSoundIcon() { ForControls(&PlayScreenControls::CheckSoundIcon); }
    void OnHideBtnListClick() { ForControls(&PlayScreenControls::OnHideBtnListClick); }
    void OnSettingClick() { ForControls(&PlayScreenControls::OnSettingClick); }
    void OnBackClick() { ForControls(&PlayScreenControls::OnBackClick); }
    // Esc or the system back on the play screen (no pop-up or pause panel up). Leaving a round
    // costs a life whichever way: while one is played, the exit pop-up asks as the settings' Exit
    // does (resuming takes the player back); a finished round leaves as OnBackClick.
    void OnBackPressed();
    void onButtonPopUpOkClick() { ForControls(&PlayScreenControls::onButtonPopUpOkClick); }
    void OnShowRate(bool isShowRate)
    {
        if (controls_) controls_->OnShowRate(isShowRate);
    }
    // The pause button's dialog is open.
    bool isClickPause() const { return controls_ && controls_->isClickPause; }
    void CheckShuffleBtn();

    // Board play.
    void OnSelectCardClick(CardTemplateController* card) override;
    void OnBlockClick() override;
    void OnBgClick();
    void OnUndoClick();
    // Replays the newest match undo took back, as if its two tiles were tapped again; nothing
    // when there is none or the board is busy.
    void OnRedoClick();
    void OnHightLightClick();
    // Points at a free pair as a hint does, without spending one (the first round's rule);
    // nothing once the round is over.
    void PointAtFreePair() override;
    void OffHint() override;
    void ResetHintAnim();
    void OnHideAdHint();
    // Hides the hint offer and asks for a rewarded video ("GetHint"); when it closes the game's
    // video reward (SceneManager::HandleOnRewardedVideoAdClosed) adds the hints.
    void OnWatchVideoClick();
    static inline const char* HintVideoKey = "GetHint";
    void OnShuffleClick();
    void OnShuffleLose();
    // The free-tile update with its reactions (win timer, overlay refresh or automatic shuffle).
    void CheckBlockPerCard() override;
    // No two free tiles share a face.
    bool OnCheckLose() const;

    // Shows the number of pairs among the free tiles on the pairs-left text.
    void ShowPairsLeft();
    // "3 pairs" / "3 对" in the game's language (`chinese`), "1 pair" for one.
    static std::string PairsLeftText(int pairs, bool chinese);

    // The round in progress as it is kept in the preferences.
    SavedRound CaptureRound() const;
    // Keeps the round in progress in the preferences (written again at a shuffle); nothing until
    // the player has made a move on the board (a match, a shuffle asked for, a pause), once the
    // round is won, or when no board is set up.
    void SaveRound() override;
    // A move of the player (a match, undo, redo, pause): from now on the round is kept, and is now.
    void KeepRound();
    // Sets up the board of a stored round in place of a new deal: the same tiles in the same
    // cells, the same history, clock and star bar. The mode and level must already be selected on
    // the game state. False (with `why`, nothing changed) when the stored board does not fit the
    // layout of its level as it is now or does not hold together.
    bool ResumeTable(const SavedRound& round, std::string* why);
    // Whether ResumeTable would take `round`; `why` says what is wrong when not.
    bool CheckRound(const SavedRound& round, std::string* why) const;

    // The driver's `board` answer: one JSON object describing the round and every placed tile.
    std::string BoardJson() const;

    // The Part's names of the helpers' state, read through the controller.
    int CurrentTime() const { return clock_.Seconds(); }             // seconds on the clock
    int curShowHint() const { return hintShow_.Walk(); }             // where the hint walk stands
    bool isAnimHightlight() const { return hintShow_.Showing(); }    // a hint shows
    float timeCheckHint() const { return hintShow_.IdleSeconds(); }  // the hint button's idle time
    bool isCheckShuffle() const { return shuffle_.Running(); }       // the shuffle routine runs
    int tweenId() const { return shuffle_.ShrinkTween(); }           // the board's shrink tween
    float boardScale() const { return boardView_.Scale(); }          // the layer containers' scale
    const std::vector<engine::GameObject*>& AllCard() const { return boardView_.Tiles(); }  // by tile id

    // The round's board model (read by views and tests).
    const board::Board& Board() const override { return board_; }
    board::Board& MutableBoard() override { return board_; }
    // The view of tile `id`, or null.
    CardTemplateController* CardView(int id) const;
    // The round's random source (the game's generator).
    board::RandomRange Random() const override;
    // The seed of the daily board of day `dayOfYear` of `year`: one per date.
    static uint64_t DailySeed(int year, int dayOfYear);
    // What a new board is dealt from: for a daily board a source seeded from its date (the day's
    // layout and faces are the same at every play), else the game's generator.
    board::RandomRange DealRandom() const;
    // "LEVEL N" with the number the map showed, or the daily board's date.
    void ShowTitle();
    // The number of the campaign level being played as the map shows it: a faker level's own
    // number, under which its stars and time are kept.
    int ShownLevel() const;
    // Whether the 1 s win timer is armed for an emptied board.
    bool WinPending() const { return winTween_ != 0; }

private:
    // The helpers' Host interfaces: what each of them may read and touch.
    BoardView::Parts BoardParts() const override;
    void FreeTilesShown() override { ShowPairsLeft(); }
    HintShow::Parts HintParts() const override;
    engine::GameObject* TileObject(int id) const override { return boardView_.Tile(id); }
    const SpriteList& Faces() const override { return MainSpriteCard; }
    bool RoundRunning() const override { return CurrentStatus == GameStatus::Normal; }
    bool ScreenShown() const override { return IsShowing; }
    bool RoundEnded() const override { return CurrentStatus == GameStatus::Win || CurrentStatus == GameStatus::Lose; }
    bool TipsHidden() const override;
    void TakeBackPointer() override;
    float BoardScale() const override { return boardView_.Scale(); }
    MatchFlight::Parts FlightParts() const override;
    void AcceptTaps(bool accept) override { canClick = accept; }
    engine::GameObject* BoardRoot() const override { return scene_.TableCard; }
    engine::Component& Runner() override { return *this; }
    void EnableShuffleButton(bool enable) override;
    void ShuffleAgain() override { OnShuffleLose(); }
    engine::Text* ClockText() const override { return scene_.Time; }
    ProgressBar* StarBar() const override { return progressBar; }
    void PauseRound() override;
    void ResumeRound() override { UnPause(); }
    void HideScreen() override { HidePlayGame(); }
    // Runs `action` of the controls, when there are any.
    void ForControls(void (PlayScreenControls::*action)())
    {
        if (controls_) (controls_->*action)();
    }

    // The layout `request` deals (a daily layout drawn from `deal`) and its daily index (0 for a
    // campaign level), or nullopt with the reason.
    std::optional<std::pair<board::Layout, int>> ChooseLayout(const RoundRequest& request,
                                                              const board::RandomRange& deal, std::string* why) const;
    // Empties the board, its views and every round flag (ClearCache).
    void ClearCache();
    // Clears the selection and hides its frame.
    void ClearSelection() override;
    // Arms the 1 s win timer once.
    void ArmWin();
    // Runs what a free-tile update calls for: the win, the overlay refresh or the shuffle.
    void React(board::Board::Reaction reaction) override;
    // The board is empty (its win pending or done) or the round is won.
    bool RoundOver() const;
    void ShowHintCount();
    // The pictures of tile style `style` in the catalogue.
    const SpriteList& SpritesFor(int style) const
    {
        return scene_.tileSets ? scene_.tileSets->Sprites(style) : TileSets::Of(style);
    }
    // The round's tile pictures for style `style` (0..6), on the prototype and the hint frames too.
    void UseTileSet(int style);
    // Status, panels, buttons, clock and star bar of a fresh round, and the board emptied.
    void PrepareRound();
    // The layout a stored round was dealt from, looked up as it is now.
    std::optional<board::Layout> SavedLayout(const SavedRound& round, std::string* why) const;
    // The board of `round` as it would be set up, or nullopt with `why`.
    std::optional<board::Board> RestoredBoard(const SavedRound& round, std::string* why) const;

    SceneParts scene_;
    board::Board board_;
    RoundRequest round_;
    bool freePointer_ = false;  // the frames up point at a pair for the rule, not for a paid hint
    BoardView boardView_{*this};
    MatchFlight matchFlight_{*this, boardView_};
    HintShow hintShow_{*this};
    ShuffleRoutine shuffle_{*this, boardView_};
    RoundClock clock_{*this};
    PlayScreenControls* controls_ = nullptr;
    int winTween_ = 0;
    bool played_ = false;  // the player has moved on this board: the round is worth keeping
    bool started_ = false;
};
