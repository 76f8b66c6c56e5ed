#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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
class BoardView;
class CardTemplateController;
class HintShow;
class MatchFlight;
class ProgressBar;
class RoundClock;
class ShuffleRoutine;
struct SavedRound;

// The play screen's controller: owns the round's board, turns taps into selections, matches,
// undo, hints and shuffles, runs the clock and ends the round. The board rules live in the model
// (board::Board); the views, flights, hint frames, shuffle routine and clock each have a helper.
class PlayGameController : public engine::Component {
public:
    enum class GameStatus : int32_t { Normal = 0, Win = 1, Lose = 2, Pause = 3 };

    PlayGameController();
    ~PlayGameController() override;

    // Round state.
    GameStatus CurrentStatus = GameStatus::Normal;
    int CurrentTime = 0;
    int CurrentLevel = 1;
    int indexDaily = 0;
    bool IsShowing = false;
    static constexpr int MAX_SIZE_TABLE = board::kGridWidth;

    // Screen and controls (scene).
    engine::CanvasGroup* PlayGame = nullptr;
    engine::Text* HintNum = nullptr;
    engine::Text* levelNum = nullptr;
    engine::Text* Time = nullptr;
    engine::Text* PairsLeft = nullptr;    // "3 pairs": the pairs among the free tiles
    engine::GameObject* Pause = nullptr;  // pause panel
    engine::GameObject* Win = nullptr;    // win screen
    engine::GameObject* Rate = nullptr;   // rate dialog
    engine::GameObject* DailyNotif = nullptr;
    engine::Text* DailyText = nullptr;
    engine::Text* CurrentDaily = nullptr;
    int TimeDelayHideDaily = 5;
    engine::GameObject* PopUpGift = nullptr;
    engine::Image* SoundIcon = nullptr;
    engine::GameObject* PauseBtn = nullptr;
    engine::GameObject* Quit = nullptr;
    engine::GameObject* Replay = nullptr;
    bool isClickPause = false, clickingPause = false;
    ::ProgressBar* progressBar = nullptr;  // found once at the first board set-up

    // Board (scene).
    std::vector<engine::GameObject*> TemplateGroup;  // one container per layer, bottom first
    engine::GameObject* TemplateCard = nullptr;      // tile prototype
    engine::GameObject* TableCard = nullptr;         // board root
    engine::GameObject* FirstIndex = nullptr;        // marks cell (0, 0)
    engine::GameObject* Selected = nullptr;
    engine::GameObject* HightLight1 = nullptr;
    engine::GameObject* HightLight2 = nullptr;
    float StartPosX = 0, StartPosY = 0;
    float WidthPerCard = 0, HeightPerCard = 0;
    float LayerOffsetX = 0, LayerOffsetY = 0;  // each layer container's offset per layer
    engine::Vec3 defaultBoardPos{0, 265, 0};
    float boardScale = 1;
    using SpriteList = std::vector<std::shared_ptr<const engine::Sprite>>;
    SpriteList SpriteCard, SpriteCard1, SpriteCard2, SpriteCard3, SpriteCard4, SpriteCard5, SpriteCard6;
    SpriteList MainSpriteCard;                 // the tile set of the current round
    int TileSetInUse = 0;                      // its style, 0..6 (the "TILES" value it came from)
    std::vector<engine::GameObject*> AllCard;  // every tile object of the round, by tile id

    // Selection, hint, tray (scene unless noted).
    bool canClick = true;
    bool isSelected = false;
    CardTemplateController* preSelectedCard = nullptr;
    int curShowHint = -1;
    bool isAnimHightlight = false;
    int hintTween = 0;
    engine::GameObject* HintBtn = nullptr;
    engine::Animator* HintAnim = nullptr;
    float timeCheckHint = 0;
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

    // Shuffle and the button list (scene unless noted).
    bool isCheckShuffle = false;
    int tweenId = 0;
    engine::Button* ShuffleBtn = nullptr;
    engine::GameObject* BtnList = nullptr;
    engine::GameObject* MoveBtn = nullptr;
    engine::Image* MoveBtnImg = nullptr;
    std::shared_ptr<const engine::Sprite> Up, Down;
    bool IsHideBtn = false;
    float DefautBtnListY = 0, DefaultMoveY = 0, NextBtnY = 0, NextMoveY = 0;
    int tweenBtn = -1, tweenMove = -1;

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

    // Board set-up: a new round of the chosen layout; nothing when the layout is refused.
    void InitTable();
    // Whether the layout of `level` (Arcade) can be dealt; a refusal is toasted and logged.
    bool CanStartLevel(int level, std::string* why);
    // CurrentLevel follows the current map record.
    void SetLevel();

    // Screens.
    void ShowPlayGame();
    void HidePlayGame();
    void delayHideDailyNotif();
    void showDaily(engine::DateTime date);

    // Clock and round end.
    void LoopTime();
    void WinGame();
    void UnPause();

    // Play-screen controls.
    void OnPauseGameClick();
    void OnPauseClick();
    void OnHidePause();
    void OnSoundClick();
    void CheckSoundIcon();
    void OnHideBtnListClick();
    void OnSettingClick();
    void OnBackClick();
    // Esc or the system back on the play screen (no pop-up or pause panel up). Leaving a round
    // costs a life whichever way: while one is played, the exit pop-up asks as the settings' Exit
    // does (resuming takes the player back); a finished round leaves as OnBackClick.
    void OnBackPressed();
    void onButtonPopUpOkClick();
    void OnShowRate(bool isShowRate);
    void CheckShuffleBtn();

    // Board play.
    void OnSelectCardClick(CardTemplateController* card);
    void OnBlockClick();
    void OnBgClick();
    void OnUndoClick();
    // Replays the newest match undo took back, as if its two tiles were tapped again; nothing
    // when there is none or the board is busy.
    void OnRedoClick();
    void OnHightLightClick();
    // Points at a free pair as a hint does, without spending one (the first round's rule);
    // nothing once the round is over.
    void PointAtFreePair();
    void OffHint();
    void ResetHintAnim();
    void OnHideAdHint();
    // Hides the hint offer and asks for a rewarded video ("GetHint"); when it closes the game's
    // video reward (SceneManager::HandleOnRewardedVideoAdClosed) adds the hints.
    void OnWatchVideoClick();
    static inline const char* HintVideoKey = "GetHint";
    void OnShuffleClick();
    void OnShuffleLose();
    // The free-tile update with its reactions (win timer, overlay refresh or automatic shuffle).
    void CheckBlockPerCard();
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
    void SaveRound();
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

    // The round's board model (read by views and tests).
    const board::Board& Board() const { return board_; }
    board::Board& MutableBoard() { return board_; }
    // The view of tile `id`, or null.
    CardTemplateController* CardView(int id) const;
    // The round's random source (the game's generator).
    board::RandomRange Random() const;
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
    friend class BoardView;
    friend class HintShow;
    friend class MatchFlight;
    friend class RoundClock;
    friend class ShuffleRoutine;

    // The layout of the round about to start (mode-dependent; a daily layout drawn from `deal`),
    // or nullopt with the reason.
    std::optional<board::Layout> ChooseLayout(const board::RandomRange& deal, std::string* why);
    // Empties the board, its views and every round flag (ClearCache).
    void ClearCache();
    // Clears the selection and hides its frame.
    void ClearSelection();
    // Arms the 1 s win timer once.
    void ArmWin();
    // Runs what a free-tile update calls for: the win, the overlay refresh or the shuffle.
    void React(board::Board::Reaction reaction);
    // The board is empty (its win pending or done) or the round is won.
    bool RoundOver() const;
    void ShowHintCount();
    // The round's tile pictures for style `style` (0..6), on the prototype and the hint frames too.
    void UseTileSet(int style);
    // Status, panels, buttons, clock and star bar of a fresh round, and the board emptied.
    void PrepareRound();
    // The layout a stored round was dealt from, looked up as it is now.
    std::optional<board::Layout> SavedLayout(const SavedRound& round, std::string* why) const;
    // The board of `round` as it would be set up, or nullopt with `why`.
    std::optional<board::Board> RestoredBoard(const SavedRound& round, std::string* why) const;

    board::Board board_;
    bool freePointer_ = false;  // the frames up point at a pair for the rule, not for a paid hint
    std::unique_ptr<BoardView> boardView_;
    std::unique_ptr<MatchFlight> matchFlight_;
    std::unique_ptr<HintShow> hintShow_;
    std::unique_ptr<ShuffleRoutine> shuffle_;
    std::unique_ptr<RoundClock> clock_;
    int winTween_ = 0;
    bool played_ = false;  // the player has moved on this board: the round is worth keeping
    bool started_ = false;
};
