/*
 * Builds the achievements screen and the daily gift pop-up as object trees, and connects them to
 * the home, map and play controllers. Each builder creates its widgets, hands them to a controller
 * and returns that controller with its screen hidden. WireAchievementsAndDailyGift runs after both
 * and sets the callbacks through which rounds, hints and screen changes reach them. The daily gift
 * does not open directly: it goes through PopupQueue and is withdrawn when the play screen shows.
 */
#include "scene/AchievementsBuilder.h"

#include <string>

#include "config/Lang.h"
#include "core/PlayGameController.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/ScrollRect.h"
#include "progression/AchievementController.h"
#include "progression/AchievementTemplateController.h"
#include "progression/DailyGiftController.h"
#include "progression/GridLayout.h"
#include "progression/HomeController.h"
#include "progression/MapStageController.h"
#include "scene/RoundLook.h"
#include "scene/SceneKit.h"
#include "ui/PopupQueue.h"
#include "ui/ScreenPanel.h"
#include "ui/SoundManager.h"

namespace scene {

using engine::GameObject;
using namespace roundlook;

namespace {

// The request and the withdrawal must use the same key, or a pending offer would outlive the start
// of a round.
const char* const kDailyGiftKey = "DailyGift";

// The box positions in BuildDailyGift assume two rows of three, so a larger count would need a new
// layout there.
constexpr int kSteps = 6;
// Rows are built 200 high, so a step of 215 leaves 15 between neighbours.
constexpr float kRowStep = 215;
const engine::Color kPale{0.95f, 0.86f, 0.7f, 1};
const engine::Color kToday{1, 0.8f, 0.36f, 1};  // the daily gift's step on offer

// A sliced picture of `sprite` tinted `color`.
engine::Image* SlicedPicture(const std::string& name, GameObject* parent, const std::string& sprite, engine::Vec2 pos,
                             engine::Vec2 size, engine::Color color, float border)
{
    engine::Image* image = kit::Picture(name, parent, sprite, pos, size, color);
    // Slicing keeps the corners of the sprite undistorted when the picture is stretched to sizes
    // as different as 880 by 200 and 260 by 320.
    image->type = engine::Image::Type::Sliced;
    image->sliceBorder = border;
    image->color = color;
    return image;
}

// The row prototype: cup, title, description, progress bar with its text, the reward button, the
// gift badge while the reward waits and the tick once it is taken.
GameObject* BuildRow(GameObject* parent)
{
    engine::Image* bg = SlicedPicture("AchiTemplate", parent, "UI/panel_inner", {0, 0}, {880, 200}, kPale, 40);
    GameObject* row = bg->gameObject();
    kit::Picture("Cup", row, "UI/cup_gold", {-355, 0}, {130, 130});
    engine::Text* title =
        kit::Label("Title", row, "", {-60, 52}, {430, 60}, 46, kBrown, engine::TextAnchor::MiddleLeft, true);
    engine::Text* des = kit::Label("Des", row, "", {-60, 2}, {430, 50}, 34, kBrown, engine::TextAnchor::MiddleLeft);
    // A long description shrinks from size 34 down to 22 to fit its box.
    des->bestFit = true;
    des->minSize = 22;
    kit::Picture("Frame", row, "UI/progress_frame", {-60, -56}, {430, 44}, {0.3f, 0.2f, 0.1f, 1});
    // Shares its centre with the frame and is 14 smaller each way (416 by 30 within 430 by 44),
    // which leaves a rim of 7 on every side.
    engine::Image* fill = kit::Picture("Get", row, "UI/progress_fill", {-60, -56}, {416, 30}, {0.3f, 0.8f, 0.3f, 1});
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Horizontal;
    // The bar shows this share of its width, so 3 of 4 steps would be 0.75. It starts empty to
    // match the "0/1" text.
    fill->fillAmount = 0;
    engine::Text* percent = kit::Label("Percent", row, "0/1", {-60, -56}, {400, 40}, 30, engine::Color::White(),
                                       engine::TextAnchor::MiddleCenter, true);
    // The action is empty for now: the controller needs this button and the real action needs the
    // controller, so the listener is replaced once both exist.
    engine::Button* get = kit::SpriteButton("GetObj", row, "button_green", "GET +1", {305, -5}, {220, 96},
                                            AchievementTemplateController::ClickLabel, [] {});
    engine::Image* badge = kit::Picture("New", row, "UI/badge_new", {-405, 62}, {84, 84});
    // Hidden through its alpha while the object stays active, as is the tick below. Whatever
    // reveals them has to raise the alpha; SetActive alone would show nothing.
    badge->color.a = 0;
    engine::Image* taken = kit::Picture("Gift", row, "UI/tick", {305, 0}, {130, 130});
    taken->color.a = 0;

    auto* controller = row->AddComponentWith<AchievementTemplateController>([&](AchievementTemplateController& r) {
        r.New = badge;
        r.Gift = taken;
        r.Get = fill;
        r.GetObj = get->gameObject();
        r.Title = title;
        r.Des = des;
        r.Percent = percent;
    });
    // Removal goes by label, so it must be the label the button was created with. Otherwise the
    // empty listener would remain beside the real one.
    get->onClick.RemoveListener(AchievementTemplateController::ClickLabel);
    get->onClick.AddListener(AchievementTemplateController::ClickLabel,
                             [controller] { controller->OnThisGiftClick(); });
    // The row is a prototype and stays inactive itself, so a copy has to be activated to be seen.
    row->SetActive(false);
    return row;
}

// The card that announces a reached goal: cup, the goal, OK. It goes by itself after a few
// seconds and catches no tap but its OK.
GameObject* BuildAnnouncement(GameObject* canvas, AchievementController* achi)
{
    // The parent is the canvas, not the achievements screen, so the card can appear while that
    // screen is hidden.
    GameObject* card = Panel("AchievementPopUp", canvas, {0, 600}, {900, 420}, "Achievement!");
    kit::Picture("Glow", card, "UI/glow", {-320, -10}, {240, 240}, {1, 1, 1, 0})->color = {1, 0.9f, 0.5f, 0.7f};
    kit::Picture("Cup", card, "UI/cup_gold", {-320, -10}, {170, 170});
    achi->PopUpText =
        kit::Label("Text", card, "", {70, 20}, {600, 170}, 44, kBrown, engine::TextAnchor::MiddleCenter, true);
    achi->PopUpText->bestFit = true;
    achi->PopUpText->minSize = 26;
    // Only its OK button catches taps: the board beneath stays playable while the card shows.
    std::vector<engine::Image*> images;
    // The order matters: the images are collected before the OK button exists, so the button keeps
    // its raycast target. Created earlier, it would be switched off with the rest and the card
    // could not be tapped away. The true argument includes inactive children.
    card->GetComponentsInChildren<engine::Image>(images, true);
    for (engine::Image* image : images) image->raycastTarget = false;
    kit::SpriteButton("Ok", card, "button_green", "OK", {70, -125}, {260, 104}, "AchievementController.onButtonOkClick",
                      [achi] { achi->onButtonOkClick(); });
    card->SetActive(false);
    return card;
}

// The offered step's tick comes down onto its box like a stamp while the box warms to gold;
// "Idle" is every other box's plain look.
void AddReceiveAnimation(engine::Image* box, engine::Vec3 tickRest)
{
    box->gameObject()->AddComponentWith<engine::Animator>([box, tickRest](engine::Animator& a) {
        engine::Animator::State idle;
        // Idle sets the colour back to pale, which undoes the gold that the receive state leaves
        // on the box.
        idle.pose = [box](GameObject&, float) { box->color = kPale; };
        engine::Animator::State receive;
        receive.length = 0.45f;
        receive.pose = [box, tickRest](GameObject& obj, float t) {
            box->color = engine::Color::Lerp(kPale, kToday, t);
            // The tick is found by name each time the pose is applied, so the name must match the
            // one given in BuildDailyGift. Without a tick the box still changes colour.
            GameObject* tick = obj.FindChild("Tick");
            if (!tick) return;
            tick->SetLocalPosition(tickRest);
            float rest = 1 - t;
            // The squared remainder makes the tick shrink fast at first and settle gently: the
            // scale is 2.6 at t = 0, 1.4 at t = 0.5 and 1 at t = 1.
            tick->SetLocalScale(1 + 1.6f * rest * rest);
        };
        a.states["Idle"] = idle;
        // DailyGiftController's own constant is the key, so the state name cannot drift apart from
        // the controller's.
        a.states[DailyGiftController::ReceiveState] = receive;
        a.defaultState = "Idle";
    });
}

}  // namespace

AchievementController* BuildAchievementsScreen(GameObject* canvas)
{
    GameObject* screen = kit::Node("AchievementsScreen", canvas, {0, 0}, {1080, 1920});
    kit::Stretch(screen);
    auto* group = screen->AddComponent<engine::CanvasGroup>();
    DimLayer("Veil", screen, 0.65f);
    GameObject* panel = Panel("Panel", screen, {0, -30}, {980, 1720}, "Achievements");
    // The controller is created before the buttons because their actions capture its pointer. The
    // remaining fields are filled in as the widgets are built.
    auto* achi = screen->AddComponentWith<AchievementController>([&](AchievementController& a) { a.Main = group; });
    kit::SpriteButton("Back", panel, "close", "", {440, 800}, {128, 128}, "AchievementController.OnBackClick",
                      [achi] { achi->OnBackClick(); });

    GameObject* done = kit::Node("Done", panel, {0, 650}, {500, 90});
    kit::Picture("Cup", done, "UI/cup_gold", {-90, 0}, {90, 90});
    achi->TotalDone =
        kit::Label("TotalDone", done, "0/0", {60, 0}, {220, 80}, 54, kBrown, engine::TextAnchor::MiddleLeft, true);

    GameObject* content = kit::ScrollColumn(panel, {0, -50}, {900, 1250}, "ParentObj", kRowStep);
    // The prototype hangs under the screen rather than the scroll content, so it takes no place
    // among the listed rows.
    achi->Template = BuildRow(screen);
    achi->ParentObj = content;
    achi->GetAll = kit::SpriteButton("GetAll", panel, "button_orange", "GET ALL", {0, -760}, {420, 140},
                                     "AchievementController.OnGetAllClick", [achi] { achi->OnGetAllClick(); })
                       ->gameObject();
    achi->GetAll->SetActive(false);
    achi->PopUp = BuildAnnouncement(canvas, achi);
    // Hiding comes last, when the group, the template, the list parent and the card are all in
    // place.
    achi->HideAchi();
    return achi;
}

DailyGiftController* BuildDailyGift(GameObject* canvas)
{
    GameObject* screen = kit::Node("DailyGift", canvas, {0, 0}, {1080, 1920});
    kit::Stretch(screen);
    auto* group = screen->AddComponent<engine::CanvasGroup>();
    DimLayer("Veil", screen, 0.65f);
    GameObject* panel = Panel("Panel", screen, {0, 0}, {960, 1200}, "Daily Gift");
    kit::Label("Info", panel, "Come back every day for more hints!", {0, 440}, {820, 70}, 42, kBrown,
               engine::TextAnchor::MiddleCenter, true);

    // The three lists run in parallel: index i in each belongs to the same box, so every pass of
    // the loop must add one entry to each.
    std::vector<engine::Animator*> animators;
    std::vector<GameObject*> ticks;
    std::vector<engine::Text*> labels;
    const engine::Vec3 tickRest{0, 15, 0};  // over the hint icon, the gift label stays readable
    for (int i = 0; i < kSteps; ++i) {
        // The column is i % 3 and the row changes at 3: step 0 lies at (-290, 170), step 2 at
        // (290, 170) and step 4 at (0, -190). With boxes of 260 by 320 this leaves 30 between
        // columns and 40 between rows.
        engine::Vec2 at{-290.0f + 290.0f * float(i % 3), i < 3 ? 170.0f : -190.0f};
        engine::Image* boxImage =
            SlicedPicture("Day" + std::to_string(i), panel, "UI/panel_inner", at, {260, 320}, kPale, 40);
        GameObject* box = boxImage->gameObject();
        // Steps count from 0 in the code and from 1 on screen, so the box named "Day0" reads "Day
        // 1".
        kit::Label("Day", box, TovrelGames::i18n::Lang::Format("Day {0}", i + 1), {0, 120}, {240, 60}, 40, kBrown,
                   engine::TextAnchor::MiddleCenter, true);
        kit::Picture("Icon", box, "UI/hint", {0, 15}, {130, 130});
        labels.push_back(kit::Label("HintPerDay", box, "+0", {0, -105}, {220, 70}, 54, kBrown,
                                    engine::TextAnchor::MiddleCenter, true));
        GameObject* tick = kit::Picture("Tick", box, "UI/tick", {tickRest.x, tickRest.y}, {130, 130})->gameObject();
        // The tick starts inactive and the receive pose only moves and scales it, so it must be
        // activated before the stamp can be seen.
        tick->SetActive(false);
        ticks.push_back(tick);
        AddReceiveAnimation(boxImage, tickRest);
        animators.push_back(box->GetComponent<engine::Animator>());
    }
    // Created after the loop, when the lists are complete, and before the OK button, whose action
    // captures it.
    auto* gift = screen->AddComponentWith<DailyGiftController>([&](DailyGiftController& d) {
        d.Main = group;
        d.Daily = animators;
        d.CheckTick = ticks;
        d.HintPerDay = labels;
    });
    kit::SpriteButton("Ok", panel, "button_green", "OK", {0, -480}, {360, 140}, "DailyGiftController.OnOkClick",
                      [gift] { gift->OnOkClick(); });
    gift->HideDailyGift();
    return gift;
}

void WireAchievementsAndDailyGift(AchievementController* achi, DailyGiftController* gift, HomeController* home,
                                  MapStageController* stage, PlayGameController* play)
{
    // Both lie under the play screen: a round covers them, leaving it uncovers them again.
    GameObject* playScreen = play->gameObject();
    // Taking over the play screen's index pushes that screen one place up: with play at 3 and this
    // screen at 5, they end at 3 and play at 4. This needs both screens to come after the play
    // screen beforehand. The index is read afresh for the gift, since the first move has changed
    // it.
    achi->gameObject()->SetSiblingIndex(playScreen->GetSiblingIndex());
    gift->gameObject()->SetSiblingIndex(playScreen->GetSiblingIndex());

    // These callbacks capture plain pointers, so every controller passed in must live as long as
    // the callbacks can still run.
    achi->showHome = [home] { home->ShowHome(); };
    achi->showStage = [stage] { stage->ShowMap(); };
    play->onRoundWon = [achi] { achi->OnRoundWon(); };
    play->onHintUsed = [achi] { achi->OnHintUsed(); };
    play->onShuffleUsed = [achi] { achi->OnShuffleUsed(); };

    // A round started over a pending offer (the driver's level command) must not show it through
    // the board; the next showing of the home or stage screen offers it again.
    play->onShown = [gift, shown = play->onShown] {
        // The pending request goes first, then a gift already on screen is hidden, so both a
        // waiting and a visible offer are cleared.
        PopupQueue::Withdraw(kDailyGiftKey);
        if (gift->isShow) gift->HideDailyGift();
        // This is the callback play->onShown held before, copied when the lambda was made, so it
        // still runs after the new work. It may be empty, hence the test. A callback assigned to
        // play->onShown later would replace this whole chain.
        if (shown) shown();
    };
    gift->isStageShowing = [stage] { return stage->IsShowing; };
    gift->showHome = [home] { home->ShowHome(); };
    // The gift waits its turn behind other pop-ups, and only over the map or the home screen.
    auto offer = [gift, home, stage] {
        PopupQueue::Request(
            kDailyGiftKey,
            [gift, home, stage] {
                // Checked when the offer's turn comes, not when it is requested, since the player
                // may have left both screens while other pop-ups were showing.
                if (home->IsShowing || stage->IsShowing) gift->OfferIfDue();
            },
            [gift] { return gift->isShow; });
    };
    // Both screens get the same offer, so whichever shows first can bring up the gift. The
    // assignments replace any earlier onShown callback of the two, unlike the chained one of the
    // play screen.
    home->onShown = offer;
    stage->onShown = offer;
}

}  // namespace scene
