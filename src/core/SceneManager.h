#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/MapData.h"
#include "core/board/Layout.h"
#include "engine/Component.h"

class LoadingController;
class PlayGameController;

// The central game object: game mode, the level being played, the per-level progress records and
// their "USER_DATA" string, the preference-backed counters and switches, the loaded layouts, the
// screen references and the start-up order. Reached through `instance`; lives for the whole run.
// Every preference key it names is read on each query and written through on each change.
class SceneManager : public engine::Component {
public:
    enum class GameMode : int32_t { Arcade = 0, Classic = 1, Daily = 2 };
    enum class ScreenEnum : int32_t { Home = 0, Map = 1, Level = 2 };
    enum class ObjectManager : int32_t { MainMenu = 0, Message = 1, PlayGame = 2, Option = 3 };
    enum class ObjectDialog : int32_t { WinLose = 0 };
    enum class TypeInit : int32_t { Immediately = 0, Delays = 1 };

    static inline SceneManager* instance = nullptr;

    // The gift box opens again this long after it was opened: 8 hours in clock ticks.
    static constexpr int64_t GiftBoxWaitTicks = 288'000'000'000;
    // Hints held after a fresh progress string.
    static constexpr int FreshHints = 5;

    GameMode m_GameMode = GameMode::Arcade;
    ScreenEnum PreviousScreen = ScreenEnum::Home;
    MapData CurrentMapData;
    std::vector<MapData> AllMapData;  // level 1 first; Config::MaxLevel records after loading
    int LastLevel = 0, PreLastLevel = 0, MaxUserLevel = 0, MapIndex = 0, LastLevelForView = 0;
    // Campaign layouts (entry k is level k + 1) and the daily packs' layouts, in load order.
    std::vector<std::vector<int>> X_Pos, Y_Pos, Z_Pos, X_PosDaily, Y_PosDaily, Z_PosDaily;
    std::string RateURL, MoreGameURL;

    // Screen references set in the scene.
    ::LoadingController* LoadingController = nullptr;
    ::PlayGameController* PlayGameController = nullptr;
    engine::Component* HomeController = nullptr;  // the home and stage screens come later
    engine::Component* MapStageController = nullptr;

    // Hooks the scene sets for screens of later work: the home screen's play action, showing the
    // home screen, whether it shows, the stage screen's back action and whether it shows. Empty:
    // nothing (and "not showing").
    std::function<void()> homePlayAction, showHome;
    std::function<bool()> isHomeShowing, isStageShowing;
    std::function<void()> stageBack;
    // Runs the back action of the top pop-up of the screens (its cancel) and answers true, or
    // answers false when none is open: the back action closes a pop-up before it leaves the
    // screen beneath it.
    std::function<bool()> closeTopPopup;

    // Start-up step 1: empties the campaign layouts, becomes the instance, writes the rate-prompt
    // keys and the gift-box time when absent.
    void Awake() override;
    // Start-up step 2: a fresh progress string when none is stored, the layouts, the progress,
    // then the first screens and the home screen's play action.
    void Start() override;
    // Stops being the instance when it still is.
    void OnDestroy() override;
    // Mode, level numbers and how many records and layouts are loaded, for the driver.
    std::string DescribeJson() const override;

    // Rebuilds AllMapData, LastLevel, PreLastLevel and MaxUserLevel from "USER_DATA"; a damaged
    // string is replaced by a fresh one (progress lost, hints reset) and read again.
    void LoadUserData();
    // Writes AllMapData back to "USER_DATA".
    void SaveData();
    // Stores the won CurrentMapData over its record, unlocks the next level, raises MaxUserLevel
    // and saves; with no matching record it only saves.
    void SavePoint();
    // "HINT" = 5 and a fresh "USER_DATA" for Config::MaxLevel levels.
    void CreateNewDataUser();
    // The selection of a campaign round, the one place it is written: Arcade mode, the record of
    // real level `level` (1..AllMapData.size(), checked by the caller) as CurrentMapData and
    // LastLevel, `forView` for the win screen, MaxUserLevel raised to `level`; `followsOn` (the
    // win screen's Next) moves PreLastLevel to `shown`, the number the map shows for it.
    void SelectCampaignLevel(int level, int shown, int forView, bool followsOn);
    // The selection of a daily round: Daily mode; the campaign record and numbers stay as they are.
    void SelectDaily();

    // The sum of Star over AllMapData (three names for the same query).
    int TotalStar();
    int CurrentTotalStar();
    int GetAllLobster();

    // "HINT".
    int GetHint();
    // Adds `times` hints (negative spends); the count stays within int range.
    void AddHint(int times);
    // "HINT_LEVEL", 0 when absent.
    int GetHintLevel();
    // Advances the hint ladder 1..5, starting again at 1 after 5.
    void SetHintLevel();

    // Switches: a query is true when its key holds 0 ("on"); a flip toggles the key between 0 and
    // 1 and answers whether the switch is on afterwards.
    bool CheckSoundBg();
    bool OnOffBg();
    bool CheckSoundEffect();
    bool OnOffEffect();
    bool CheckLight();
    bool OnOffLight();
    bool CheckShuffle();
    bool OnOffShuffle();

    // Whether "TIP_DATA" is "TRUE"; when absent it stores "FALSE" first and answers true.
    bool IsOffTip();
    // Toggles the tip switch: "FALSE" when IsOffTip answers true, else "TRUE".
    void SetTip();
    // Whether the player hid the in-round tips (the pause panel's "Hide tips" is on: "TIP_DATA"
    // is "TRUE"). Reads without storing: a fresh install shows them, where IsOffTip's very first
    // answer would hide them from the player they are for.
    static bool TipsHidden();
    // The pause panel's switch: turns TipsHidden over, the first tap on a fresh install included
    // (SetTip's very first call would store "FALSE", which the switch already shows).
    void FlipTipsHidden();

    int GetCurrentTile();
    void SetCurrentTile(int cur);
    int GetCurrentBg();
    void SetCurrentBg(int cur);
    // No effect.
    void SetMainBg();

    // The tick count stored in "TIMEGIFT"; a value that is not an integer reads as 0 (ready now)
    // and is logged.
    int64_t GetLastTimeReceiveGift();
    // "TIMEGIFT" = now + 8 hours, in ticks.
    void SetLastTimeReceiveGift();
    // "DAILY_GIFT", the daily-gift ladder position.
    int GetCurrentDaily();
    // Advances the daily-gift ladder 1..6, starting again at 1 after 6.
    void SetCurrentDaily();
    // Stores now as the last daily-gift claim ("DAILY").
    void SetDailyGift();
    // True when no claim is stored, when the stored claim does not read back as a date-time, or
    // when a whole day has passed since it.
    bool CheckDailyGift();
    // Whether any round has been won ("PLAYED" holds 1).
    bool CheckPlayed();
    void SetPlayed();

    // Advertising hooks kept for their callers; no effect.
    void ShowBanner(bool isNormal);
    void ShowIntertitialBanner();
    void LoadNewIntertitialBanner();
    void ShowVideoAds();
    // The reward for a watched video: Config::VideosGift hints, shown on the play screen.
    void HandleOnRewardedVideoAdClosed();

    // The system back action: the top pop-up's cancel; else quits on the home screen, else the
    // stage screen's back action; on the play screen the pause panel's resume while it shows,
    // else the play screen's OnBackPressed (a round being played asks, and leaving costs a life);
    // otherwise nothing.
    void OnButtonBackNativeClick();

    // Loads every campaign layout, then every daily-pack layout. A missing folder lists nothing;
    // a folder that exists but cannot be read stops all further loading.
    void LoadMapData();
    // The layout of campaign level n (1-based), or nullopt when it is missing or damaged (with the reason).
    std::optional<board::Layout> CampaignLayout(int level, std::string* why = nullptr) const;

private:
    // The screen steps of start-up: hide loading (target Home), hide home, hide play, the home
    // screen's play action.
    void ShowFirstScreens();
    // Shows the hint count on the play screen.
    void ShowHintCount();
};
