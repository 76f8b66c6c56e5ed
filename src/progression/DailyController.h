#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "progression/DailyCalendar.h"

class DayController;
class HomeController;
class MapStageController;
class TrophyController;

// The daily challenge screen: the shown month of the current year as a calendar grid with a mark
// on every solved day, paging between the months that can be reached, the solved counts and the
// month's cup, and the play button that starts a Daily round for the selected day. The calendar
// of the year lives in the "Calendar" preference, read once when the screen is created and
// written back whole after every change.
class DailyController : public engine::Component {
public:
    static inline DailyController* instance = nullptr;
    static constexpr const char* KEY_CALENDAR = "Calendar";
    static constexpr const char* KEY_FIRSTINSTALL = "FirstInstall";
    static constexpr const char* KEY_CURRENT_YEAR = "KEY_CURRENT_YEAR";

    // Scene.
    engine::CanvasGroup* group = nullptr;     // the screen panel, taken when created
    engine::GameObject* DayHolder = nullptr;  // parent of the grid cells
    std::vector<DayController*> AllDay;       // the cells, Sunday first in every week row
    engine::Text* TextMonth = nullptr;
    engine::Text* ThisMonth = nullptr;   // "n/d" of the shown month
    engine::Text* AllTime = nullptr;     // solved days in the calendar
    engine::Image* CupSlider = nullptr;  // fill = solved share of the shown month
    engine::Image* MonthCup = nullptr;   // the shown month's cup
    engine::Image* LeftArrow = nullptr;
    engine::Image* RightArrow = nullptr;
    engine::GameObject* Selected = nullptr;  // the frame over the selected day's cell
    engine::GameObject* Resolve = nullptr;   // "solved" line of the selected day
    engine::Text* ResolveText = nullptr;
    engine::GameObject* Unresolve = nullptr;
    engine::Button* PlayButton = nullptr;
    engine::Image* PlayImage = nullptr;
    engine::Text* PlayCaption = nullptr;
    std::shared_ptr<const engine::Sprite> Play, Replay;  // the play button's two faces
    engine::GameObject* WinDaily = nullptr;              // banner after a solved board
    engine::GameObject* TextPopup = nullptr;             // the paging warning
    engine::GameObject* PopUpCupInfo = nullptr;          // the month's cup pop-up
    engine::Text* Month = nullptr;                       // its month name
    engine::Image* Cup = nullptr;                        // its cup
    engine::Text* Info = nullptr;                        // its cup text
    engine::GameObject* CupWin = nullptr;                // the cup toast
    engine::Image* CupWinImage = nullptr;
    engine::CanvasGroup* CupWinGroup = nullptr;
    ::TrophyController* TrophyController = nullptr;
    HomeController* home = nullptr;
    MapStageController* stage = nullptr;

    // State.
    int CurrentDaily = 1;  // day of year of the selected day
    int DayOfMonth = 1;
    int CurrentMonth = 1;  // month shown
    int MaxMonth = 1;      // today's month, the last that can be shown
    int CurrentYear = 1;
    int Today = 1;  // today's day of month
    int monthFirstInstall = 0;
    int totalDay = 365;
    int totalGameComplete = 0;
    bool IsShowing = false;
    std::array<std::string, 12> MonthList = dailycups::MonthNames();
    int tweenId = -1;  // the arrow blink, -1 when none

    static constexpr const char* kFutureDayTip = "This day is not open yet";
    static constexpr const char* kWarningText = "No more months that way";

    // Reads the calendar (creating it, or clearing it in a later year) and the daily keys.
    void Awake() override;
    void OnDestroy() override;
    // Takes the cells and today's date, fills the grid and picks the day to play.
    void Start() override;
    std::string DescribeJson() const override;

    // Shows the screen. With `isPlayGame` (back from a solved board) the bonus sound and the
    // WinDaily banner, the selected day kept; otherwise the first open day up to today is
    // selected. `isDone` has no effect.
    void ShowDaily(bool isDone, bool isPlayGame);
    void HideDaily();
    // Back to the stage screen, or the home screen when the player came from there.
    void onButtonBackClick();
    void onButtonCloseClick();
    // Starts a Daily round for the selected day; nothing for a day after today.
    void onButtonPlayClick();
    // Pages one month left or right within the months that can be reached; else the warning.
    void OnChangeClick(bool isLeft);
    void onButtonTrophyClick();
    void OnHideWinDaily();
    void ShowWaring();
    void OnCloseWarning();
    void onButtonCloseCupPopUpInfo();
    // Fills the grid for the shown month again.
    void Reset();
    // Records a solved board of the selected day: solved, the lower time, the higher stars.
    void saveDaily(int time, int star);
    // Selects day of year `day` and gives the play button its face: Replay for a solved day,
    // Play otherwise, tappable unless the day is blocked.
    void ShowDailyDay(int day, int dayOfMonth, bool isComplete, bool isBlock);
    void setCurrentDaily(int day) { CurrentDaily = day; }
    int getCurrentDaily() const { return CurrentDaily; }
    // False beyond the last entry; otherwise whether the day is solved.
    bool isPlayCompleteDaily(int day) const;
    bool isDoneDailyToday() const;
    // The selected day has no star result yet.
    bool IsNewDaily() const;
    // Best time of the selected day in seconds.
    int getCurrentTime() const;
    // Solved days of `month` of this year.
    int getNumberGameInMonth(int month) const;
    // {solved days, cup type, days of the month} of `month` of this year.
    std::array<int, 3> getNumOfGameInMonth(int month) const;
    // Solved days among the year's days.
    int getTotalGameComplete() const;
    int getFirstInstall() const;
    int getMonthFirstInstall() const { return getFirstInstall(); }
    // The cup toast when the shown month has just reached 10 or 20 solved days.
    void checkDoneInMonth();
    // The cup toast for `count` solved days; it fades out after 2.5 s.
    void ShowCupWin(int count);
    // Fills the cup pop-up for a month.
    void ShowDailyMonth(const std::string& month, int numOfGame, int cupType, int dayOfMonth);

    // Fills the grid for `month`: counters, cells, completion marks, the left arrow's blink.
    void GetMonthDate(int month, bool isReset);
    // Picks the first open day from the selected one up to today, else back from today to the
    // 1st of the shown month, else today.
    void setNextDaily();
    // A cell's tap: selects its day (cells of other months never show).
    void OnDayClick(DayController* cell);
    // A tap on a day not open yet: the toast, nothing selected.
    void OnBlockedDayClick(DayController* cell);

    // Whether paging left / right from the shown month is allowed.
    bool CanPageLeft() const;
    bool CanPageRight() const { return CurrentMonth < MaxMonth; }
    // The calendar as read (tests).
    const DailyCalendar& Calendar() const { return calendar_; }

private:
    // Today's date into the state; a later year than the calendar's starts the new year.
    void TakeToday();
    void StartNewYearIfDue(int year);
    void WriteCalendar();
    int TodayOfYear() const;
    void SetArrowColors();
    void StopBlink();
    void checkNewMonth();
    bool checkCompleteAllUntilToday() const;
    void ShowSelection();

    DailyCalendar calendar_;
    int calendarYear_ = 0;
    bool dateTaken_ = false;  // today's date was taken once
};
