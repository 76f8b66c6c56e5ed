/*
 * Runs the daily challenge screen: it loads and stores the year's solved days, shows one month as
 * a grid of day cells and starts the round of the selected day. Awake repairs and reads the
 * preferences, and TakeToday then fixes the date that TodayOfYear and the month counts rely on, so
 * it has to run before them. CurrentMonth is the month on show and CurrentDaily the selected day
 * of the year; the two move separately while paging. GetMonthDate redraws the month, ShowDailyDay
 * the selected day, and saveDaily records a result for that day.
 */
#include "progression/DailyController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "config/Lang.h"
#include "core/LevelStart.h"
#include "core/RoundTime.h"
#include "core/SceneManager.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Tween.h"
#include "engine/WallClock.h"
#include "progression/DayController.h"
#include "progression/HomeController.h"
#include "progression/MapStageController.h"
#include "progression/TrophyController.h"
#include "ui/BubbleManager.h"
#include "ui/PlaySound.h"
#include "ui/PopupQueue.h"
#include "ui/ScreenPanel.h"
#include "ui/SoundManager.h"

using engine::Preferences;

namespace {
// Colour channels run from 0 to 1, so 133 of 255 is a grey of about 0.52.
const engine::Color kArrowOn{1, 1, 1, 1};
const engine::Color kArrowOff{133 / 255.0f, 133 / 255.0f, 133 / 255.0f, 1};
// The cup toast stays this long, then fades out over kToastFade.
constexpr float kToastStay = 2.5f, kToastFade = 0.5f;
// The left arrow's blink: first after kBlinkDelay, then every kBlinkRate, each fade kBlinkFade.
constexpr float kBlinkDelay = 1, kBlinkRate = 0.5f, kBlinkFade = 0.25f;
// Damaged entries named in the log line, at most.
constexpr size_t kProblemsLogged = 3;

void ShowOrHide(engine::GameObject* obj, bool shown)
{
    if (obj) obj->SetActive(shown);
}

int DaysIn(int year, int month)
{
    return engine::DateTime::DaysInMonth(year, std::clamp(month, 1, 12));
}
}  // namespace

// Reads the calendar text, its year and the first month in turn. A value that is absent or
// unusable is replaced and written back at once, so later reads of the preferences find something
// valid. HasKey separates a first start, which passes without a warning, from a stored value that
// cannot be used.
void DailyController::Awake()
{
    instance = this;
    if (!group) group = GetComponent<engine::CanvasGroup>();
    engine::DateTime now = engine::WallClock::Now();
    totalDay = DailyCalendar::DaysInYear(now.Year());

    std::string text = Preferences::GetString(KEY_CALENDAR, "");
    if (!Preferences::HasKey(KEY_CALENDAR) || text.empty()) {
        if (Preferences::HasKey(KEY_CALENDAR))
            engine::Log::Warning("DailyController: \"Calendar\" holds no text; a fresh calendar is started");
        text = DailyCalendar::Fresh(totalDay);
        Preferences::SetString(KEY_CALENDAR, text);
    }
    calendarYear_ = Preferences::GetInt(KEY_CURRENT_YEAR, 0);
    if (calendarYear_ <= 0) {
        if (Preferences::HasKey(KEY_CURRENT_YEAR))
            engine::Log::Warning(
                "DailyController: \"KEY_CURRENT_YEAR\" is not a year; the calendar is kept as "
                "this year's");
        calendarYear_ = now.Year();
        Preferences::SetInt(KEY_CURRENT_YEAR, calendarYear_);
    }
    int first = Preferences::GetInt(KEY_FIRSTINSTALL, 0);
    if (first < 1 || first > 12) {
        if (Preferences::HasKey(KEY_FIRSTINSTALL))
            engine::Log::Warning("DailyController: \"FirstInstall\" is not a month; this month is taken");
        Preferences::SetInt(KEY_FIRSTINSTALL, now.Month());
    }

    std::vector<std::string> problems;
    calendar_ = DailyCalendar::Parse(text, &problems);
    if (!problems.empty()) {
        std::string line = "DailyController: \"Calendar\" has " + std::to_string(problems.size()) +
                           " damaged entries, read as far as they go:";
        for (size_t i = 0; i < problems.size() && i < kProblemsLogged; ++i) line += " " + problems[i] + ";";
        engine::Log::Warning(line);
    }
    if (calendarYear_ > now.Year())
        engine::Log::Warning("DailyController: the calendar belongs to " + std::to_string(calendarYear_) +
                             " but the clock says " + std::to_string(now.Year()) + "; it is kept as it is");
    // The year is settled before the size: a new year clears the calendar and extends it itself,
    // so the test below only meets calendars whose days are to be kept.
    StartNewYearIfDue(now.Year());
    if (calendar_.Size() < totalDay) {
        // A calendar of a 365-day year in a leap year, or a cut text: the days held are kept.
        engine::Log::Info("DailyController: the calendar holds " + std::to_string(calendar_.Size()) +
                          " days; it is extended to " + std::to_string(totalDay));
        calendar_.ExtendTo(totalDay);
        WriteCalendar();
    }
    // Taken from now directly, because TodayOfYear needs the date fields that TakeToday fills, and
    // Start calls that later.
    CurrentDaily = now.DayOfYear();
    CurrentMonth = now.Month();
}

void DailyController::OnDestroy()
{
    StopBlink();
    // Cleared only when it still points here, so that another controller that has since taken the
    // place stays registered.
    if (instance == this) instance = nullptr;
}

void DailyController::Start()
{
    // The order of AllDay matters: its element i is cell i of the month grid, counted from the
    // first Sunday column. Cells are searched for only when none were set beforehand.
    if (AllDay.empty() && DayHolder) DayHolder->GetComponentsInChildren<DayController>(AllDay, true);
    TakeToday();
    CurrentDaily = TodayOfYear();
    DayOfMonth = Today;
    CurrentMonth = MaxMonth;
    monthFirstInstall = getFirstInstall();
    totalGameComplete = getTotalGameComplete();
    GetMonthDate(CurrentMonth, false);
    setNextDaily();
}

// Takes the date once for everything that follows, so the screen works with one today even when
// midnight passes in between. It may start a new year, lengthen the calendar and lower
// CurrentMonth, so callers run it before they read any of these.
void DailyController::TakeToday()
{
    engine::DateTime now = engine::WallClock::Now();
    // Compares with the date taken last time, which means something only once dateTaken_ is set.
    // An earlier day within the same month does not count as going back.
    bool back = now.Year() < CurrentYear || (now.Year() == CurrentYear && now.Month() < MaxMonth);
    if (dateTaken_ && back)
        engine::Log::Warning("DailyController: the clock went back to " + now.Date().ToString().substr(0, 10) +
                             "; the days won are kept");
    dateTaken_ = true;
    StartNewYearIfDue(now.Year());
    CurrentYear = now.Year();
    MaxMonth = now.Month();
    Today = now.Day();
    totalDay = DailyCalendar::DaysInYear(CurrentYear);
    if (calendar_.Size() < totalDay) {
        calendar_.ExtendTo(totalDay);
        WriteCalendar();
    }
    // A clock set back to an earlier month leaves nothing later to show.
    CurrentMonth = std::clamp(CurrentMonth, 1, MaxMonth);
}

// Acts only when the clock's year is later than the calendar's, so a clock set back never clears
// solved days. The first month becomes January, which lets the player page through the whole new
// year. Going from 365 to 366 days adds an open entry; in the other direction the extra entry
// stays, and the yearly total stops at totalDay.
void DailyController::StartNewYearIfDue(int year)
{
    if (calendarYear_ >= year) return;
    engine::Log::Info("DailyController: a new year " + std::to_string(year) + " starts the calendar again");
    calendarYear_ = year;
    Preferences::SetInt(KEY_CURRENT_YEAR, year);
    Preferences::SetInt(KEY_FIRSTINSTALL, 1);
    monthFirstInstall = 1;
    calendar_.Clear();
    calendar_.ExtendTo(DailyCalendar::DaysInYear(year));
    WriteCalendar();
    totalGameComplete = 0;
}

void DailyController::WriteCalendar()
{
    Preferences::SetString(KEY_CALENDAR, calendar_.Text());
}

// Works from the date TakeToday stored, not from the clock. 1 March gives 60 in a year of 365 days
// and 61 in a leap year.
int DailyController::TodayOfYear() const
{
    return engine::DateTime::FromParts(CurrentYear, MaxMonth, Today).DayOfYear();
}

// The first argument is not used. With isPlayGame set, the month and day chosen before the round
// stay selected and the win panel shows; otherwise the screen returns to the current month and
// picks a day there through setNextDaily.
void DailyController::ShowDaily(bool, bool isPlayGame)
{
    ShowOrHide(PopUpCupInfo, false);
    if (TrophyController) TrophyController->HideTrophy();
    TakeToday();
    monthFirstInstall = getFirstInstall();
    totalGameComplete = getTotalGameComplete();
    screenpanel::SetShown(group, true);
    IsShowing = true;
    if (isPlayGame) {
        PlaySound(SoundManager::Bonus);
        ShowOrHide(WinDaily, true);
    } else {
        // Opening the screen shows the month of today.
        CurrentMonth = MaxMonth;
        CurrentDaily = TodayOfYear();
        setNextDaily();
    }
    // The order of these calls counts: GetMonthDate starts or stops the blink that SetArrowColors
    // asks about, and it fills the cells among which ShowDailyDay looks for the selected day.
    GetMonthDate(CurrentMonth, false);
    checkNewMonth();
    SetArrowColors();
    ShowDailyDay(CurrentDaily, DayOfMonth, isPlayCompleteDaily(CurrentDaily), CurrentDaily > TodayOfYear());
}

void DailyController::HideDaily()
{
    screenpanel::SetShown(group, false);
    IsShowing = false;
}

void DailyController::onButtonBackClick()
{
    PlaySound(SoundManager::Click);
    HideDaily();
    SceneManager* game = SceneManager::instance;
    // The level screen comes back when the player was there before; without a SceneManager the way
    // leads home.
    if (game && game->PreviousScreen != SceneManager::ScreenEnum::Home) {
        if (stage) stage->ShowMap();
        return;
    }
    // A round left for the level screen may have put the stage screen up beneath this one.
    if (stage && stage->IsShowing) stage->HideMap();
    if (home) home->ShowHome();
}

void DailyController::onButtonCloseClick()
{
    PlaySound(SoundManager::Click);
    HideDaily();
    if (stage && stage->IsShowing) stage->HideMap();
    if (home) home->ShowHome();
}

void DailyController::onButtonPlayClick()
{
    if (CurrentDaily > TodayOfYear()) return;
    RoundRequest request = RoundRequest::Daily(CurrentYear, CurrentDaily);
    // Asked before anything is hidden, so a refused round leaves the pop-ups and the home screen
    // as they are.
    if (!LevelStart::Check(request, nullptr)) {
        LevelStart::Start(request);  // refused, with its reason
        return;
    }
    PlaySound(SoundManager::Click);
    ShowOrHide(CupWin, false);
    ShowOrHide(WinDaily, false);
    if (home && home->IsShowing) home->HideHome();
    LevelStart::Start(request);
}

// Paging moves only CurrentMonth. The selected day stays, so the play button still belongs to it
// while another month is on show, and ShowSelection hides the marker until its month returns. At
// either end the month stays and the warning shows instead.
void DailyController::OnChangeClick(bool isLeft)
{
    PlaySound(SoundManager::Click);
    if (isLeft ? CanPageLeft() : CanPageRight()) {
        CurrentMonth += isLeft ? -1 : 1;
        GetMonthDate(CurrentMonth, false);
        ShowSelection();
    } else {
        ShowWaring();
    }
    SetArrowColors();
}

// With a first month of 5, May leads to April, and from April the test 4 >= 5 fails.
bool DailyController::CanPageLeft() const
{
    // Back to the month before the first-start month at most, and never before January.
    return CurrentMonth > 1 && CurrentMonth >= monthFirstInstall;
}

void DailyController::onButtonTrophyClick()
{
    PlaySound(SoundManager::Click);
    if (TrophyController) TrophyController->ShowTrophy();
}

void DailyController::OnHideWinDaily()
{
    PlaySound(SoundManager::Click);
    ShowOrHide(WinDaily, false);
}

void DailyController::ShowWaring()
{
    ShowOrHide(TextPopup, true);
}

void DailyController::OnCloseWarning()
{
    PlaySound(SoundManager::Click);
    ShowOrHide(TextPopup, false);
}

void DailyController::onButtonCloseCupPopUpInfo()
{
    PlaySound(SoundManager::Click);
    ShowOrHide(PopUpCupInfo, false);
}

void DailyController::Reset()
{
    GetMonthDate(CurrentMonth, true);
}

// Records the result for CurrentDaily, so the selection must still be the day that was played. A
// day outside the calendar is logged and nothing is written.
void DailyController::saveDaily(int time, int star)
{
    if (!calendar_.Save(CurrentDaily, time, star)) {
        engine::Log::Warning("DailyController: day " + std::to_string(CurrentDaily) + " is not in the calendar");
        return;
    }
    WriteCalendar();
    // Counted anew instead of raised by one, since a replayed day was already in the total.
    totalGameComplete = getTotalGameComplete();
}

void DailyController::ShowDailyDay(int day, int dayOfMonth, bool isComplete, bool isBlock)
{
    // Set before anything is drawn, because getCurrentTime and ShowSelection below both read
    // CurrentDaily.
    CurrentDaily = day;
    DayOfMonth = dayOfMonth;
    ShowOrHide(Resolve, isComplete);
    ShowOrHide(Unresolve, !isComplete);
    if (ResolveText) {
        // A time of 0 means none is stored, and the text then says only that the day is solved.
        int time = getCurrentTime();
        ResolveText->text = time > 0 ? TovrelGames::i18n::Lang::Format("Solved in {0}", FormatRoundTime(time))
                                     : TovrelGames::i18n::Lang::Text("Solved");
    }
    // A solved day can be replayed even when it lies after today, as can happen once the clock has
    // been set back.
    bool playable = isComplete || !isBlock;
    if (PlayImage) {
        PlayImage->sprite = isComplete ? Replay : Play;
        if (!playable && PlayButton && PlayButton->disabledSprite) PlayImage->sprite = PlayButton->disabledSprite;
    }
    if (PlayCaption) PlayCaption->text = TovrelGames::i18n::Lang::Text(isComplete ? "Replay" : "Play");
    if (PlayButton) PlayButton->interactable = playable;
    ShowSelection();
}

void DailyController::ShowSelection()
{
    if (!Selected) return;
    for (DayController* cell : AllDay) {
        // Cells are matched by day of the year, so the same day number in another month is no
        // match. Cells scaled to 0 lie outside the month and are passed over; without a match the
        // marker is hidden.
        if (!cell || cell->currentDay != CurrentDaily || cell->gameObject()->localScale().x == 0) continue;
        Selected->SetActive(true);
        Selected->SetLocalPosition(cell->gameObject()->localPosition());
        Selected->SetAsLastSibling();
        return;
    }
    Selected->SetActive(false);
}

bool DailyController::isPlayCompleteDaily(int day) const
{
    return calendar_.IsDone(day);
}

bool DailyController::isDoneDailyToday() const
{
    return calendar_.IsDone(TodayOfYear());
}

// Goes by the stars and not by the solved flag, so a day stored as solved with 0 stars still
// counts as new.
bool DailyController::IsNewDaily() const
{
    return calendar_.At(CurrentDaily).star == 0;
}

int DailyController::getCurrentTime() const
{
    return calendar_.At(CurrentDaily).time;
}

int DailyController::getNumberGameInMonth(int month) const
{
    if (month < 1 || month > 12) return 0;
    MonthGrid grid = MonthGrid::Of(CurrentYear, month);
    // Both ends are included, hence the minus 1: April of a 365-day year starts at day 91 and has
    // 30 days, so days 91 to 120 are counted.
    return calendar_.CountDone(grid.firstDayOfYear, grid.firstDayOfYear + grid.days - 1);
}

// The order is solved days, cup, days of the month; checkNewMonth and DescribeJson read the values
// by position.
std::array<int, 3> DailyController::getNumOfGameInMonth(int month) const
{
    int solved = getNumberGameInMonth(month);
    int days = DaysIn(CurrentYear, month);
    return {solved, dailycups::CupOf(solved, days), days};
}

int DailyController::getTotalGameComplete() const
{
    return calendar_.CountDone(1, totalDay);
}

int DailyController::getFirstInstall() const
{
    return Preferences::GetInt(KEY_FIRSTINSTALL, 0);
}

void DailyController::checkDoneInMonth()
{
    int solved = getNumberGameInMonth(CurrentMonth);
    // 10 and 20 are the counts at which bronze and silver begin. Testing for equality leaves the
    // days in between without a toast.
    if (solved == 10 || solved == 20)
        PopupQueue::Request(
            "Cup", [this, solved] { ShowCupWin(solved); }, [this] { return CupWin && CupWin->activeSelf(); });
}

void DailyController::ShowCupWin(int count)
{
    if (!CupWin) return;
    if (CupWinImage && TrophyController) CupWinImage->sprite = TrophyController->CupSprite(dailycups::ToastCup(count));
    CupWin->SetActive(true);
    CupWin->SetAsLastSibling();
    // Without a group nothing fades, and the toast stays up until other code hides it, as
    // onButtonPlayClick does.
    if (!CupWinGroup) return;
    // An earlier fade still running would go on lowering the alpha of the toast that is shown now.
    engine::Tweens::KillTarget(CupWinGroup);
    CupWinGroup->alpha = 1;
    // The callback holds the toast itself and not the controller, whose CupWin it therefore never
    // reads.
    engine::GameObject* toast = CupWin;
    engine::Tweens::Fade(CupWinGroup, 0, kToastFade)->SetDelay(kToastStay).OnComplete([toast] {
        toast->SetActive(false);
    });
}

void DailyController::ShowDailyMonth(const std::string& month, int numOfGame, int cupType, int dayOfMonth)
{
    if (Month) Month->text = TovrelGames::i18n::Lang::Text(month);
    if (Cup && TrophyController) Cup->sprite = TrophyController->CupSprite(cupType);
    if (Info) Info->text = dailycups::CupText(numOfGame, dayOfMonth);
}

// Shows a month's cup once, with a preference named after month and year as the mark that it was
// shown. If the month on show has solved days, only its own completion is announced. If it has
// none, the month before is looked at: 14 solved days there bring up its bronze cup, and the next
// call finds the mark and stays quiet. January is left out, having no month before it in the
// calendar.
void DailyController::checkNewMonth()
{
    if (CurrentMonth <= 1) return;
    auto shown = getNumOfGameInMonth(CurrentMonth);
    std::string key = std::to_string(CurrentMonth) + "-" + std::to_string(CurrentYear);
    if (shown[0] > 0) {
        if (shown[0] == shown[2] && !Preferences::HasKey(key)) {
            // The solved count also serves as the number of days here, as the test above has found
            // them equal.
            ShowDailyMonth(MonthList[size_t(CurrentMonth - 1)], shown[0], shown[1], shown[0]);
            ShowOrHide(PopUpCupInfo, true);
            Preferences::SetString(key, "1");
        }
        return;
    }
    int previous = CurrentMonth - 1;
    auto before = getNumOfGameInMonth(previous);
    std::string previousKey = std::to_string(previous) + "-" + std::to_string(CurrentYear);
    if (before[0] >= 10 && !Preferences::HasKey(previousKey)) {
        ShowDailyMonth(MonthList[size_t(previous - 1)], before[0], before[1], before[2]);
        ShowOrHide(PopUpCupInfo, true);
        Preferences::SetString(previousKey, "1");
    }
}

// Looks at the days from the 1st of the month on show up to yesterday; today may still be open. If
// the month starts at day 91 and today is day 95, the four days 91 to 94 must be solved. On the
// 1st the range is empty, so 0 equals 0 and the answer is true. For an earlier month the range
// runs on through the months after it.
bool DailyController::checkCompleteAllUntilToday() const
{
    int first = MonthGrid::Of(CurrentYear, std::clamp(CurrentMonth, 1, 12)).firstDayOfYear;
    int yesterday = TodayOfYear() - 1;
    return calendar_.CountDone(first, yesterday) == std::max(0, yesterday - first + 1);
}

// Title and cells follow month, while the solved count, the cup and the blocked days follow
// CurrentMonth, so callers pass CurrentMonth to keep the two in step. The second argument is not
// used. The total is shown as last counted, which is why callers refresh totalGameComplete
// beforehand.
void DailyController::GetMonthDate(int month, bool)
{
    // Ends the blink of the month shown before; otherwise each redraw could add a further
    // repeating call.
    StopBlink();
    month = std::clamp(month, 1, 12);
    int solved = getNumberGameInMonth(CurrentMonth);
    int shownDays = DaysIn(CurrentYear, CurrentMonth);
    if (AllTime) AllTime->text = std::to_string(totalGameComplete);
    if (CupSlider) CupSlider->fillAmount = static_cast<float>(solved) / static_cast<float>(shownDays);
    if (MonthCup && TrophyController)
        MonthCup->sprite = TrophyController->CupSprite(dailycups::CupOf(solved, shownDays));

    if (TextMonth) TextMonth->text = TovrelGames::i18n::Lang::Text(MonthList[size_t(month - 1)]);
    MonthGrid grid = MonthGrid::Of(CurrentYear, month);
    if (ThisMonth) ThisMonth->text = std::to_string(solved) + "/" + std::to_string(grid.days);

    if (checkCompleteAllUntilToday() && CanPageLeft() && LeftArrow) {
        // Every day so far is solved: the arrow invites a look at the month before.
        InvokeRepeating(
            [this] {
                if (!LeftArrow) return;
                // A fade takes 0.25 s and the calls come 0.5 s apart, so the alpha has reached its
                // end by the next call: from 1 it goes to 0, and from 0 back to 1.
                float to = LeftArrow->color.a == 0 ? 1.0f : 0.0f;
                tweenId = engine::Tweens::Fade(LeftArrow, to, kBlinkFade)->id();
            },
            kBlinkDelay, kBlinkRate);
    }

    for (size_t i = 0; i < AllDay.size(); ++i) {
        DayController* cell = AllDay[i];
        if (!cell) continue;
        int day = grid.DayInCell(static_cast<int>(i));
        if (day == 0) {
            // Scaled to nothing instead of being deactivated. ShowSelection tests for this scale,
            // and the day number 0 makes OnDayClick ignore the cell.
            cell->gameObject()->SetLocalScale(0.0f);
            cell->currentDay = 0;
            continue;
        }
        cell->gameObject()->SetLocalScale(1.0f);
        // Both numbers count from 1, so one is taken off: day 5 of a month that starts at day 91
        // is day 95.
        int dayOfYear = grid.firstDayOfYear + day - 1;
        // Only the current month can hold days to come, since TakeToday and the paging keep
        // CurrentMonth at or below MaxMonth.
        bool blocked = CurrentMonth == MaxMonth && day > Today;
        cell->SetData(day, false, blocked, dayOfYear, isPlayCompleteDaily(dayOfYear));
    }
}

// Ends the repeating call before the fade, then restores the alpha, because a fade cut off midway
// would leave the arrow partly transparent. A tweenId of -1 means that there is no fade to stop.
void DailyController::StopBlink()
{
    CancelInvoke();
    if (tweenId != -1) engine::Tweens::Kill(tweenId);
    tweenId = -1;
    if (LeftArrow) LeftArrow->color.a = 1;
}

void DailyController::SetArrowColors()
{
    // A blinking arrow is white; its alpha belongs to the blink.
    if (LeftArrow && IsInvoking())
        LeftArrow->color = {1, 1, 1, LeftArrow->color.a};
    else if (LeftArrow)
        LeftArrow->color = CanPageLeft() ? kArrowOn : kArrowOff;
    if (RightArrow) RightArrow->color = CanPageRight() ? kArrowOn : kArrowOff;
}

// Picks the next day to play. It goes forward from CurrentDaily to today first, then back from
// today to the 1st of the month, and takes the first day not solved; if all are solved, it takes
// today. With today at 130 and selected, and days 130 and 129 solved, day 128 is chosen.
// DayOfMonth is counted from the 1st of CurrentMonth, so that must be set beforehand.
void DailyController::setNextDaily()
{
    int today = TodayOfYear();
    int first = MonthGrid::Of(CurrentYear, CurrentMonth).firstDayOfYear;
    auto select = [&](int day) {
        CurrentDaily = day;
        DayOfMonth = day - first + 1;
    };
    for (int day = CurrentDaily; day <= today; ++day)
        if (!isPlayCompleteDaily(day)) return select(day);
    for (int day = today; day >= first; --day)
        if (!isPlayCompleteDaily(day)) return select(day);
    select(today);
}

void DailyController::OnDayClick(DayController* cell)
{
    if (!cell || cell->currentDay == 0) return;
    // The blocked flag dates from the last redraw, so the day is also compared with today.
    if (cell->isBlock || cell->currentDay > TodayOfYear()) return OnBlockedDayClick(cell);
    PlaySound(SoundManager::Click);
    ShowDailyDay(cell->currentDay, cell->day, cell->isComplete, false);
}

void DailyController::OnBlockedDayClick(DayController*)
{
    if (auto* bubble = tovrel::BubbleManager::Instance()) bubble->ShowTips(kFutureDayTip);
}

std::string DailyController::DescribeJson() const
{
    nlohmann::json cells = nlohmann::json::array();
    for (size_t i = 0; i < AllDay.size(); ++i) {
        const DayController* cell = AllDay[i];
        // Cells outside the month are left out, but "cell" keeps the position in AllDay, so a
        // reader can still tell in which column the month begins.
        if (!cell || cell->currentDay == 0) continue;
        cells.push_back({{"cell", i},
                         {"day", cell->day},
                         {"dayOfYear", cell->currentDay},
                         {"done", cell->isComplete},
                         {"block", cell->isBlock}});
    }
    auto month = getNumOfGameInMonth(CurrentMonth);
    nlohmann::json state{
        {"showing", IsShowing},
        {"year", CurrentYear},
        {"month", CurrentMonth},
        {"maxMonth", MaxMonth},
        {"today", Today},
        {"currentDaily", CurrentDaily},
        {"dayOfMonth", DayOfMonth},
        {"firstInstall", monthFirstInstall},
        {"totalDay", totalDay},
        {"entries", calendar_.Size()},
        {"total", totalGameComplete},
        {"solvedInMonth", month[0]},
        {"cup", month[1]},
        {"thisMonth", ThisMonth ? ThisMonth->text : ""},
        {"play", PlayCaption ? PlayCaption->text : ""},
        {"playable", PlayButton && PlayButton->interactable},
        {"cells", cells},
    };
    return state.dump();
}
