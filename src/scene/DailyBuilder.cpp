/*
 * Builds the daily challenge calendar and the trophy screen object by object, then ties them to
 * each other, to the home and stage screens and to the round's win hook. Each screen builder
 * creates a full-screen root with a controller on it, lets the helpers create the pictures, labels
 * and buttons and store them in that controller's public fields, and hides the screen once the
 * fields are filled. Button listeners capture plain controller pointers, so a controller has to
 * exist before its buttons are made. BuildDailyScreens is the entry that runs both builders and
 * then sets the cross links, which the single-screen builders leave unset.
 */
#include <string>

#include "core/SceneManager.h"
#include "core/WinPopup.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "progression/DailyController.h"
#include "progression/DailyMonth.h"
#include "progression/DayController.h"
#include "progression/HomeController.h"
#include "progression/MapStageController.h"
#include "progression/TrophyController.h"
#include "scene/Builders.h"
#include "scene/DailyBuilders.h"
#include "scene/RoundLook.h"
#include "scene/SceneKit.h"

namespace scene {

using engine::GameObject;
using namespace roundlook;

namespace {

constexpr int kCells = 42;  // six week rows: a 31-day month starting on a Saturday needs 37
// Distance between cell centres both ways. With 126 x 124 cells it leaves gaps of 8 and 10, and
// the full grid measures 6 * 134 + 126 = 930 by 5 * 134 + 124 = 794, which fits the 940 x 810 grid
// node. A larger step or cell has to be checked against that node.
constexpr float kCellStep = 134;
// Column order of the calendar: index 0 is the leftmost column, so a cell's weekday is its index
// modulo 7.
const char* const kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// The chosen background under a soft veil, catching the taps meant for the screens beneath.
void Backdrop(GameObject* screen)
{
    // The picture is chosen when the screen is built; nothing here follows a later change of the
    // preference.
    auto* bg = kit::Picture("Background", screen, "Backgrounds/" + std::to_string(ChosenBackground()), {0, 0},
                            {1080, 1920}, {0.12f, 0.3f, 0.22f, 1});
    kit::Stretch(bg->gameObject());
    bg->raycastTarget = true;
    auto* veil = kit::Picture("Veil", screen, "UI/white", {0, 0}, {1080, 1920}, {0, 0, 0, 1});
    kit::Stretch(veil->gameObject());
    veil->color = {0.03f, 0.08f, 0.05f, 0.35f};
}

// A full-screen panel under the canvas with its canvas group.
GameObject* ScreenRoot(const std::string& name, GameObject* canvas)
{
    // Backdrop runs before any other content is added, so everything the callers create afterwards
    // is drawn over the background and its veil.
    GameObject* screen = kit::Node(name, canvas, {0, 0}, {1080, 1920});
    kit::Stretch(screen);
    screen->AddComponent<engine::CanvasGroup>();
    Backdrop(screen);
    return screen;
}

// The dark bar across the top with the screen's title.
GameObject* TopBar(GameObject* screen, const std::string& title)
{
    // Anchored to the top centre of the screen and moved down by 90, half the bar's height, so its
    // upper edge meets the screen's edge at any screen height. As a raycast target it also stops
    // taps between its icons from reaching what lies beneath.
    engine::Image* bar = kit::Picture("TopBar", screen, "UI/bar_dark", {0, 0}, {1080, 180}, {0, 0, 0, 0.55f});
    bar->raycastTarget = true;
    GameObject* obj = bar->gameObject();
    obj->rect().anchorMin = obj->rect().anchorMax = {0.5f, 1};
    obj->SetLocalPosition({0, -90, 0});
    kit::ShadowLabel("Title", obj, title, {0, 0}, {640, 100}, 64, kCream);
    return obj;
}

// A square button without a caption: the empty string is the visible text, while `label` names the
// handler in the same "Class.Method" form that the day cells give to AddListener.
engine::Button* Icon(const std::string& name, GameObject* parent, const std::string& icon, engine::Vec2 pos, float size,
                     const std::string& label, std::function<void()> fn)
{
    return kit::SpriteButton(name, parent, icon, "", pos, {size, size}, label, std::move(fn));
}

// A dimmed pop-up of the daily screen: a panel at height `y` with a title, one text and an OK button.
GameObject* MessagePopup(const std::string& name, GameObject* screen, float y, const std::string& title,
                         const std::string& text, const std::string& label, std::function<void()> fn)
{
    // Returns the dimming layer rather than the panel, so switching that one object shows or hides
    // the dimming, the panel and the button together. `y` moves only the panel; the dimming is not
    // shifted by it.
    GameObject* layer = DimLayer(name, screen, 0.55f);
    GameObject* panel = Panel("Panel", layer, {0, y}, {820, 480}, title);
    kit::Label("Text", panel, text, {0, 10}, {720, 160}, 50, kBrown, engine::TextAnchor::MiddleCenter, true);
    kit::SpriteButton("OK", panel, "button_green", "OK", {0, -150}, {300, 118}, label, std::move(fn));
    layer->SetActive(false);
    return layer;
}

// One day cell, with `index` running row by row from the top left. The cell starts without a date;
// it only receives the pictures and digit sprites that its DayController works with.
DayController* BuildCell(GameObject* holder, int index, DailyController* daily)
{
    // Both divisions are on integers, giving column -3..3 around the centre and row 0..5. Index 10
    // is column 3 of row 1, so x = 0 and y = 335 - 134 = 201; the last one, 41, lands at x = 402,
    // y = -335.
    float x = (index % 7 - 3) * kCellStep, y = 335 - (index / 7) * kCellStep;
    engine::Image* main =
        kit::Picture("Cell" + std::to_string(index), holder, "UI/day_cell", {x, y}, {126, 124}, {1, 0.95f, 0.85f, 1});
    main->raycastTarget = true;
    GameObject* cell = main->gameObject();
    auto* day = cell->AddComponentWith<DayController>([&](DayController& d) {
        d.Main = main;
        // Normal is taken from the picture itself, so the plain look is the same sprite the cell
        // starts with.
        d.Normal = main->sprite;
        d.Complete = kit::SpriteOrNull("UI/day_done");
        // An entry is pushed for each digit even when its sprite is null, so Number[d] stays the
        // picture of digit d.
        for (int digit = 0; digit < 10; ++digit)
            d.Number.push_back(kit::SpriteOrNull("UI/digit_" + std::to_string(digit)));
        d.controller = daily;
    });
    // The listener keeps a pointer to the DayController on this same object, so the two share one
    // lifetime.
    cell->AddComponentWith<engine::Button>([&](engine::Button& b) {
            b.targetGraphic = main;
            b.pressedScale = 0.94f;
        })
        ->onClick.AddListener("DayController.OnThisButtonClick", [day] { day->OnThisButtonClick(); });
    // The digits are laid out at 80 x 110 and halved by the node's scale, so each shows as 40 x 55
    // and two fit side by side in a 126 wide cell. DayText keeps slot order, 0 then 1.
    GameObject* digits = kit::Node("DayText", cell, {0, 2}, {160, 110});
    digits->SetLocalScale(0.5f);
    for (int slot = 0; slot < 2; ++slot) {
        engine::Image* image = kit::Picture("Digit" + std::to_string(slot), digits, "", {0, 0}, {80, 110});
        image->color = engine::Color::White();
        day->DayText.push_back(image);
    }
    // Created last and as large as the cell, so when shown it shades both the cell and its number.
    // It has a button of its own, which keeps a tap on a blocked day apart from the normal day
    // click.
    engine::Image* block = kit::Picture("Block", cell, "UI/day_block", {0, 0}, {126, 124}, {0.5f, 0.5f, 0.5f, 0.7f});
    block->gameObject()
        ->AddComponentWith<engine::Button>([&](engine::Button& b) { b.targetGraphic = block; })
        ->onClick.AddListener("DayController.OnBlockClick", [day] { day->OnBlockClick(); });
    day->Block = block;
    return day;
}

// The month header, weekday names and the grid of day cells on the calendar panel.
void BuildCalendar(GameObject* screen, DailyController* daily)
{
    // The panel gets no title because the month name between the two arrows takes that place. Both
    // arrows call the same handler and differ only in the argument: true from the left one, false
    // from the right.
    GameObject* panel = Panel("Calendar", screen, {0, 230}, {1000, 1060}, "");
    daily->LeftArrow = Icon("Left", panel, "arrow_left", {-390, 450}, 120, "DailyController.OnChangeClick", [daily] {
                           daily->OnChangeClick(true);
                       })->GetComponent<engine::Image>();
    daily->RightArrow = Icon("Right", panel, "arrow_right", {390, 450}, 120, "DailyController.OnChangeClick", [daily] {
                            daily->OnChangeClick(false);
                        })->GetComponent<engine::Image>();
    daily->TextMonth =
        kit::Label("TextMonth", panel, "", {0, 450}, {600, 100}, 76, kBrown, engine::TextAnchor::MiddleCenter, true);
    // Uses the same (column - 3) * kCellStep formula as the cells, which keeps each name centred
    // over its column; change both together. Sunday, index 0, is written in red.
    for (int i = 0; i < 7; ++i)
        kit::Label(std::string("Weekday") + kWeekdays[i], panel, kWeekdays[i], {(i - 3) * kCellStep, 365}, {130, 60},
                   36, i == 0 ? engine::Color{0.75f, 0.2f, 0.12f, 1} : kBrown, engine::TextAnchor::MiddleCenter, true);
    GameObject* holder = kit::Node("Grid", panel, {0, -45}, {940, 810});
    daily->DayHolder = holder;
    // AllDay follows grid order, so entry i is the cell in row i / 7 and column i % 7.
    for (int i = 0; i < kCells; ++i) daily->AllDay.push_back(BuildCell(holder, i, daily));
    // The frame is a child of the same node as the cells, so a cell's local position can be used
    // for it unchanged. At 148 x 146 it reaches 11 units past a cell on every side, slightly over
    // the neighbours, and therefore has to be created after them.
    engine::Image* frame = kit::Picture("Selected", holder, "UI/day_select", {0, 0}, {148, 146}, {1, 0.8f, 0.2f, 0.8f});
    daily->Selected = frame->gameObject();
    frame->gameObject()->SetActive(false);
}

// The solved counts, the month's cup bar, the selected day's state and the play button.
void BuildFooter(GameObject* screen, DailyController* daily)
{
    GameObject* counts = kit::Node("Counters", screen, {0, -500}, {1000, 180});
    kit::Label("ThisMonthCaption", counts, "This month", {-300, 45}, {360, 56}, 40, kCream,
               engine::TextAnchor::MiddleCenter, true);
    daily->ThisMonth = kit::Label("ThisMonth", counts, "0/31", {-300, -15}, {360, 70}, 58, kGold,
                                  engine::TextAnchor::MiddleCenter, true);
    kit::Label("AllTimeCaption", counts, "All time", {300, 45}, {360, 56}, 40, kCream, engine::TextAnchor::MiddleCenter,
               true);
    daily->AllTime =
        kit::Label("AllTime", counts, "0", {300, -15}, {360, 70}, 58, kGold, engine::TextAnchor::MiddleCenter, true);
    daily->MonthCup = kit::Picture("MonthCup", counts, "UI/cup_none", {0, 10}, {150, 150});
    GameObject* bar = kit::Picture("CupBar", counts, "UI/progress_frame", {0, -95}, {640, 56})->gameObject();
    daily->CupSlider = kit::Picture("Fill", bar, "UI/progress_fill", {0, 0}, {620, 40}, {0.4f, 0.8f, 0.3f, 1});
    // The fill shows the fraction in fillAmount, 0 for empty and 1 for full, instead of being
    // resized. It is 620 x 40 inside a 640 x 56 frame, leaving a rim of 10 and 8.
    daily->CupSlider->type = engine::Image::Type::Filled;
    daily->CupSlider->fillAmount = 0;

    // The solved mark with its text and the "Not solved yet" line below are alternatives at the
    // same height, y = -665. Only one may be active at a time, or their texts print over each
    // other.
    GameObject* resolve = kit::Node("Resolve", screen, {0, -665}, {800, 80});
    kit::Picture("Mark", resolve, "UI/day_done", {-230, 0}, {80, 80});
    daily->ResolveText =
        kit::Label("Text", resolve, "Solved", {90, 0}, {520, 70}, 46, kCream, engine::TextAnchor::MiddleLeft, true);
    daily->Resolve = resolve;
    daily->Unresolve = kit::Label("Unresolve", screen, "Not solved yet", {0, -665}, {800, 70}, 46, kCream,
                                  engine::TextAnchor::MiddleCenter, true)
                           ->gameObject();
    engine::Button* play =
        kit::SpriteButton("Play", screen, "button_green", "Play", {0, -810}, {440, 170},
                          "DailyController.onButtonPlayClick", [daily] { daily->onButtonPlayClick(); });
    play->pressedSprite = nullptr;  // the button wears two faces; the press shows as a shrink
    daily->PlayButton = play;
    daily->PlayImage = play->GetComponent<engine::Image>();
    // Depends on the child named "Caption" that kit::SpriteButton creates. The result is used at
    // once, so renaming that child there means changing this line too.
    daily->PlayCaption = play->gameObject()->FindChild("Caption")->GetComponent<engine::Text>();
    daily->Play = kit::SpriteOrNull("UI/button_green");
    daily->Replay = kit::SpriteOrNull("UI/button_orange");
}

// The pop-ups of the daily screen: the solved banner, the paging warning, the month's cup and
// the cup toast.
void BuildDailyPopups(GameObject* screen, DailyController* daily)
{
    // At -330 the panel's top edge is at -90. The fifth week row ends at 230 - 45 - 201 - 62 =
    // -78, so the first five rows stay visible above the banner and only the sixth is covered. The
    // pop-ups are built after the calendar and footer in order to draw over them.
    daily->WinDaily = MessagePopup("WinDaily", screen, -330, "Well done!", "Daily challenge solved!",
                                   "DailyController.OnHideWinDaily", [daily] { daily->OnHideWinDaily(); });
    daily->TextPopup = MessagePopup("TextPopup", screen, 80, "Calendar", DailyController::kWarningText,
                                    "DailyController.OnCloseWarning", [daily] { daily->OnCloseWarning(); });

    GameObject* cupInfo = DimLayer("PopUpCupInfo", screen, 0.55f);
    GameObject* panel = Panel("Panel", cupInfo, {0, 60}, {820, 700}, "Monthly Cup");
    daily->Month =
        kit::Label("Month", panel, "", {0, 200}, {700, 80}, 60, kBrown, engine::TextAnchor::MiddleCenter, true);
    daily->Cup = kit::Picture("Cup", panel, "UI/cup_none", {0, 40}, {220, 220});
    daily->Info =
        kit::Label("Info", panel, "", {0, -140}, {720, 130}, 44, kBrown, engine::TextAnchor::MiddleCenter, true);
    kit::SpriteButton("Close", panel, "button_green", "OK", {0, -270}, {300, 118},
                      "DailyController.onButtonCloseCupPopUpInfo", [daily] { daily->onButtonCloseCupPopUpInfo(); });
    daily->PopUpCupInfo = cupInfo;
    cupInfo->SetActive(false);

    GameObject* toast = kit::Node("CupWin", screen, {0, 120}, {640, 360});
    // The group lets taps pass through the toast to whatever is under it, so the player is not
    // held up while it shows.
    daily->CupWinGroup = toast->AddComponentWith<engine::CanvasGroup>([](engine::CanvasGroup& g) {
        g.blocksRaycasts = false;
        g.interactable = false;
    });
    engine::Image* back = kit::Picture("Back", toast, "UI/panel_small", {0, 0}, {640, 360}, kCream);
    // Sliced drawing keeps the 60 unit corners unstretched at this size.
    back->type = engine::Image::Type::Sliced;
    back->sliceBorder = 60;
    daily->CupWinImage = kit::Picture("Cup", toast, "UI/cup_bronze", {0, 40}, {200, 200});
    kit::Label("Text", toast, "New cup this month!", {0, -110}, {580, 70}, 46, kBrown, engine::TextAnchor::MiddleCenter,
               true);
    daily->CupWin = toast;
    toast->SetActive(false);
}

// One month of the trophy grid, three across and four down. Steps of 300 and 235 leave gaps of 20
// and 15 between the 280 x 220 cells.
DailyMonth* BuildMonthCell(GameObject* parent, int index)
{
    // Index 7 is column 1 of row 2, so x = 0 and y = 430 - 470 = -40. Its `month` below becomes 8,
    // since months count from 1.
    float x = (index % 3 - 1) * 300.0f, y = 430 - (index / 3) * 235.0f;
    engine::Image* bg = kit::Picture("Month" + std::to_string(index + 1), parent, "UI/panel_inner", {x, y}, {280, 220},
                                     {0.93f, 0.83f, 0.66f, 1});
    bg->type = engine::Image::Type::Sliced;
    bg->sliceBorder = 30;
    bg->raycastTarget = true;
    GameObject* cell = bg->gameObject();
    // The order matters: DailyMonth stores this button, and the click listener in turn captures
    // the DailyMonth, so the button comes first and the listener last.
    auto* button = cell->AddComponentWith<engine::Button>([&](engine::Button& b) {
        b.targetGraphic = bg;
        b.pressedScale = 0.95f;
    });
    auto* month = cell->AddComponentWith<DailyMonth>([&](DailyMonth& m) {
        m.backGround = button;
        m.cup = kit::Picture("Cup", cell, "UI/cup_none", {0, 40}, {104, 104});
        m.currentMonth =
            kit::Label("Name", cell, "", {0, -38}, {260, 50}, 36, kBrown, engine::TextAnchor::MiddleCenter, true);
        m.Total = kit::Label("Total", cell, "", {0, -76}, {260, 44}, 32, kBrown, engine::TextAnchor::MiddleCenter);
        m.month = index + 1;
    });
    button->onClick.AddListener("DailyMonth.onClick", [month] { month->onClick(); });
    return month;
}

}  // namespace

// The controller is added before the helpers run because they write straight into its fields.
// HideDaily comes last, when all of them are set.
DailyController* BuildDailyScreen(GameObject* canvas)
{
    GameObject* screen = ScreenRoot("DailyScreen", canvas);
    auto* daily = screen->AddComponent<DailyController>();
    GameObject* bar = TopBar(screen, "Daily Challenge");
    Icon("Back", bar, "back", {-440, 0}, 128, "DailyController.onButtonBackClick",
         [daily] { daily->onButtonBackClick(); });
    Icon("Trophy", bar, "trophy", {440, 0}, 128, "DailyController.onButtonTrophyClick",
         [daily] { daily->onButtonTrophyClick(); });
    BuildCalendar(screen, daily);
    BuildFooter(screen, daily);
    BuildDailyPopups(screen, daily);
    daily->HideDaily();
    return daily;
}

TrophyController* BuildTrophyScreen(GameObject* canvas)
{
    GameObject* screen = ScreenRoot("TrophyScreen", canvas);
    auto* trophy = screen->AddComponentWith<TrophyController>([](TrophyController& t) {
        t.Bronze = kit::SpriteOrNull("UI/cup_bronze");
        t.Silver = kit::SpriteOrNull("UI/cup_silver");
        t.Gold = kit::SpriteOrNull("UI/cup_gold");
        t.Disable = kit::SpriteOrNull("UI/cup_none");
    });
    GameObject* panel = Panel("Panel", screen, {0, 80}, {980, 1560}, "Trophies");
    trophy->Result = panel;
    GameObject* months = kit::Node("Months", panel, {0, 100}, {900, 940});
    // Months[i] holds calendar month i + 1.
    for (int i = 0; i < 12; ++i) trophy->Months.push_back(BuildMonthCell(months, i));
    engine::Image* bottom =
        kit::Picture("BGBottom", panel, "UI/panel_inner", {0, -545}, {900, 250}, {0.93f, 0.83f, 0.66f, 1});
    bottom->type = engine::Image::Type::Sliced;
    bottom->sliceBorder = 30;
    trophy->BGBottom = bottom->gameObject();
    // Both fields name the same object, so moving or hiding it through one affects the other.
    trophy->RectBGBottom = bottom->gameObject();
    trophy->Cup = kit::Picture("Cup", bottom->gameObject(), "UI/cup_none", {-320, 0}, {190, 190});
    trophy->Month = kit::Label("Month", bottom->gameObject(), "", {90, 70}, {620, 70}, 52, kBrown,
                               engine::TextAnchor::MiddleLeft, true);
    trophy->Info =
        kit::Label("Info", bottom->gameObject(), "", {90, -35}, {620, 120}, 40, kBrown, engine::TextAnchor::MiddleLeft);
    trophy->DoneButton =
        kit::SpriteButton("Done", screen, "button_green", "Done", {0, -830}, {380, 140},
                          "TrophyController.onButtonDoneClick", [trophy] { trophy->onButtonDoneClick(); })
            ->gameObject();
    trophy->AchievementsButton =
        kit::SpriteButton("Achievements", screen, "button_purple", "Achievements", {-250, -830}, {380, 140},
                          "TrophyController.onButtonAchievementsClick",
                          [trophy] { trophy->onButtonAchievementsClick(); })
            ->gameObject();
    // Starts hidden because its place overlaps Done: it spans x -440..-60 while Done spans
    // -190..190. Code that shows it has to move Done aside as well.
    trophy->AchievementsButton->SetActive(false);
    trophy->HideTrophy();
    return trophy;
}

// The daily screen is built first so that the trophy screen draws over it. Either of `home` and
// `stage` may be null: the hooks below skip a missing one.
DailyController* BuildDailyScreens(GameObject* canvas, HomeController* home, MapStageController* stage)
{
    DailyController* daily = BuildDailyScreen(canvas);
    TrophyController* trophy = BuildTrophyScreen(canvas);
    daily->TrophyController = trophy;
    daily->home = home;
    daily->stage = stage;
    trophy->daily = daily;
    // Returns to the map only when a SceneManager exists, the previous screen was not Home and
    // there is a stage. Every other case goes home, or does nothing when there is no home screen
    // either. The SceneManager is looked up at each call, while `home` and `stage` are the
    // pointers captured here.
    trophy->showPrevious = [home, stage] {
        SceneManager* game = SceneManager::instance;
        if (game && game->PreviousScreen != SceneManager::ScreenEnum::Home && stage)
            stage->ShowMap();
        else if (home)
            home->ShowHome();
    };
    if (home) {
        home->showDaily = [daily] { daily->ShowDaily(false, false); };
        home->showTrophy = [trophy] { trophy->ShowTrophy(); };
    }
    // The hook outlives the scene, so it looks the screen up instead of keeping it.
    WinPopup::recordDailyWin = [](int stars, int time) {
        DailyController* screen = DailyController::instance;
        if (!screen) return;
        // The argument order flips here: the hook receives stars then time, saveDaily takes time
        // then stars. Both are ints, so the compiler would not notice a swap. Saving goes first so
        // that the screen and the month check run after the win is recorded.
        screen->saveDaily(time, stars);
        screen->ShowDaily(false, true);
        screen->checkDoneInMonth();
    };
    return daily;
}

}  // namespace scene
