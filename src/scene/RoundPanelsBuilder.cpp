/*
 * Builds the win, pause, rate and lose layers of a round and the loading screen as trees of UI
 * objects, with the matching controller on the root. The four round layers follow one order: dim
 * layer, controller, contents, then SetActive(false), so the caller receives them hidden. Button
 * callbacks capture the controller by raw pointer, which relies on buttons and controller sharing
 * one tree and one lifetime. The pause and rate builders also store their root in the
 * PlayScreenControls they are given. The loading screen stays active instead and is kept out of
 * sight by its canvas group and its position.
 */
#include <memory>
#include <string>
#include <vector>

#include "core/LoadingController.h"
#include "core/LoseGameController.h"
#include "core/PauseGameController.h"
#include "core/PlayGameController.h"
#include "core/PlayScreenControls.h"
#include "core/RateGameController.h"
#include "core/SceneManager.h"
#include "core/WinGameController.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "scene/RoundBuilders.h"
#include "scene/RoundLook.h"
#include "scene/SceneKit.h"

namespace scene {

using engine::GameObject;
using namespace roundlook;

namespace {

// The hint ladder of the win screen: five icons over the level numbers of the current group.
void BuildHintLadder(GameObject* parent, WinGameController& win)
{
    GameObject* ladder = kit::Node("HintObj", parent, {0, -560}, {900, 300});
    kit::Label("Caption", ladder, "Hint rewards", {0, 120}, {700, 60}, 40, kCream, engine::TextAnchor::MiddleCenter,
               true);
    win.HintObj = ladder;
    // Either sprite may be null when its picture is missing. The icons below start out on the lock
    // picture.
    win.Active = kit::SpriteOrNull("UI/hint");
    win.Deactive = kit::SpriteOrNull("UI/lock");
    // The border sits under the numbers so that it frames the current one.
    engine::Image* border =
        kit::Picture("Border", ladder, "UI/tile_select", {0, -50}, {118, 148}, {1, 0.85f, 0.3f, 0.6f});
    win.Border = border->gameObject();
    for (int i = 0; i < 5; ++i) {
        // Columns stand 170 apart around the centre: -340, -170, 0, 170, 340. Icon and number of a
        // column are pushed in the same pass, so IconHint[i] and CurrentLevel[i] belong together;
        // keep the two lists in step.
        float x = -340.0f + 170 * i;
        engine::Image* icon = kit::Picture("IconHint" + std::to_string(i), ladder, "UI/lock", {x, 40}, {110, 110});
        icon->preserveAspect = true;
        win.IconHint.push_back(icon);
        win.CurrentLevel.push_back(kit::Label("Level" + std::to_string(i), ladder, "", {x, -50}, {140, 70}, 46, kCream,
                                              engine::TextAnchor::MiddleCenter, true));
    }
}

// One line of the win screen's times: a caption over a value.
engine::Text* TimeLine(GameObject* parent, const std::string& name, const std::string& caption, float x)
{
    // The caption's object name is derived from the value's, so "Time" sits under "TimeCaption"
    // and the two names never clash. The value text is returned because the controller writes to
    // it later.
    kit::Label(name + "Caption", parent, caption, {x, 0}, {360, 60}, 40, kBrown, engine::TextAnchor::MiddleCenter,
               true);
    return kit::Label(name, parent, "00 : 00", {x, -75}, {360, 80}, 62, kBrown, engine::TextAnchor::MiddleCenter, true);
}

}  // namespace

GameObject* BuildWinScreen(GameObject* playScreen)
{
    GameObject* root = DimLayer("Win", playScreen, 0.55f);
    // The controller's fields are still unset here and are filled by the lines below, so nothing
    // it does while being added may rely on them.
    auto* win = root->AddComponent<WinGameController>();

    // The win pop-up carries the round's time and the buttons; this screen keeps its best-time
    // panel and buttons hidden beneath it, so a winner sees one panel with one Next.
    GameObject* times = Panel("Times", root, {0, 600}, {820, 400}, "Level Complete");
    times->SetActive(false);
    // The texts are wired although their panel is hidden, so the controller has real objects to
    // write to.
    win->ScoreText = TimeLine(times, "ScoreText", "Best", -200);
    win->Time = TimeLine(times, "Time", "Time", 200);

    BuildHintLadder(root, *win);

    GameObject* buttons = kit::Node("Buttons", root, {0, -820}, {1000, 160});
    // Next is the one button whose pointer the controller keeps. Buttons 300 wide at -320, 0 and
    // 320 leave gaps of 20.
    win->NextLevel = kit::SpriteButton("NextLevel", buttons, "button_green", "Next", {-320, 0}, {300, 118},
                                       "WinGameController.OnNextLevel", [win] { win->OnNextLevel(); });
    kit::SpriteButton("Retry", buttons, "button_orange", "Retry", {0, 0}, {300, 118}, "WinGameController.OnRetryClick",
                      [win] { win->OnRetryClick(); });
    kit::SpriteButton("Home", buttons, "button_blue", "Home", {320, 0}, {300, 118},
                      "WinGameController.onButtonHomeClick", [win] { win->onButtonHomeClick(); });
    // The times and the buttons are switched off on their own, so activating the root brings up
    // just the dim layer and the hint ladder.
    buttons->SetActive(false);

    root->SetActive(false);
    return root;
}

GameObject* BuildPausePanel(GameObject* playScreen, PlayScreenControls* controls)
{
    GameObject* root = DimLayer("Pause", playScreen, 0.65f);
    auto* pause = root->AddComponent<PauseGameController>();
    GameObject* panel = Panel("Panel", root, {0, 40}, {760, 900}, "Paused");

    // The three buttons are 150 tall and 180 apart, which leaves 30 between them and room for the
    // tip row at -320.
    kit::SpriteButton("Resume", panel, "button_green", "Resume", {0, 220}, {420, 150},
                      "PauseGameController.OnResumeClick", [pause] { pause->OnResumeClick(); });
    kit::SpriteButton("Retry", panel, "button_orange", "Retry", {0, 40}, {420, 150}, "PauseGameController.OnRetryClick",
                      [pause] { pause->OnRetryClick(); });
    kit::SpriteButton("Back", panel, "button_blue", "Levels", {0, -140}, {420, 150}, "PauseGameController.OnBackClick",
                      [pause] { pause->OnBackClick(); });

    // The tip switch shows "TIP_DATA" as it stands; reading it here must not store a default.
    GameObject* tipRow = kit::Node("TipRow", panel, {0, -320}, {600, 110});
    kit::Label("Caption", tipRow, "Hide tips", {-110, 0}, {360, 70}, 44, kBrown, engine::TextAnchor::MiddleLeft, true);
    // Both pictures are loaded once and captured by value in the click handler, which keeps them
    // alive and makes a tap a mere swap of pointers.
    auto onSprite = kit::SpriteOrNull("UI/toggle_on");
    auto offSprite = kit::SpriteOrNull("UI/toggle_off");
    auto tipsHidden = &SceneManager::TipsHidden;
    auto tipImage = std::make_shared<engine::Image*>(nullptr);  // known once the button exists
    // The handler has to exist before SpriteButton returns the button whose image it changes. It
    // therefore copies the shared pointer, and the image stored in that cell afterwards is visible
    // to it; capturing a plain pointer here would freeze it at null.
    engine::Button* tip = kit::SpriteButton("TipChecker", tipRow, "toggle_off", "", {190, 0}, {180, 96},
                                            "PauseGameController.OnClickTipChecker", [=] {
                                                // The click is handled first and the state read
                                                // afterwards, so the picture shows the state that
                                                // results from the tap.
                                                pause->OnClickTipChecker();
                                                (*tipImage)->sprite = tipsHidden() ? onSprite : offSprite;
                                            });
    *tipImage = tip->targetGraphic;
    (*tipImage)->sprite = tipsHidden() ? onSprite : offSprite;

    root->SetActive(false);
    // A null `controls` is allowed: the panel is built just the same and the caller has the
    // returned root.
    if (controls) controls->Pause = root;
    return root;
}

GameObject* BuildRateDialog(GameObject* playScreen, PlayScreenControls* controls)
{
    GameObject* root = DimLayer("Rate", playScreen, 0.65f);
    auto* rate = root->AddComponent<RateGameController>();
    GameObject* panel = Panel("Panel", root, {0, 20}, {820, 960}, "Enjoying the game?");
    kit::Picture("Stars", panel, "UI/star_on", {0, 250}, {150, 150});
    // The whole string, line break included, is the key for the language files, so rewording it
    // here also changes the key that translations are found by.
    engine::Text* body = kit::Label(
        "Message", panel, "If you like Mahjong Garden, please take a moment to rate it.\nThanks for your support!",
        {0, 90}, {680, 170}, 40, kBrown);
    body->lineSpacing = 1.15f;
    kit::SpriteButton("RateNow", panel, "button_green", "Rate Now", {0, -70}, {420, 140},
                      "RateGameController.OnRateNow", [rate] { rate->OnRateNow(); });
    kit::SpriteButton("Later", panel, "button_blue", "Later", {0, -215}, {420, 140},
                      "RateGameController.OnRemindMeLater", [rate] { rate->OnRemindMeLater(); });
    kit::SpriteButton("Never", panel, "button_red", "No, Thanks", {0, -350}, {360, 120},
                      "RateGameController.DontAskAgain", [rate] { rate->DontAskAgain(); });
    root->SetActive(false);
    // Registered under Rate, and skipped when `controls` is null, as for the pause panel.
    if (controls) controls->Rate = root;
    return root;
}

GameObject* BuildLosePanel(GameObject* playScreen, PlayGameController* /*play*/)
{
    GameObject* root = DimLayer("Lose", playScreen, 0.65f);
    auto* lose = root->AddComponent<LoseGameController>();
    GameObject* panel = Panel("Panel", root, {0, 40}, {760, 760}, "Level Failed");
    kit::Label("Caption", panel, "Level", {0, 200}, {400, 70}, 48, kBrown, engine::TextAnchor::MiddleCenter, true);
    // The index in Number is the digit itself, so Number[7] is the picture of 7. A missing picture
    // is pushed as null, which keeps the later digits at their own index.
    for (int digit = 0; digit <= 9; ++digit)
        lose->Number.push_back(kit::SpriteOrNull("UI/digit_" + std::to_string(digit)));
    GameObject* digits = kit::Node("LevelTag", panel, {0, 80}, {300, 110});
    // Three places from left to right at -85, 0 and 85, without a picture at first, so LevelTag[0]
    // is the leftmost.
    for (int i = 0; i < 3; ++i)
        lose->LevelTag.push_back(
            kit::Picture("Digit" + std::to_string(i), digits, "", {-85.0f + 85 * i, 0}, {80, 110}));
    kit::SpriteButton("Retry", panel, "button_green", "Retry", {0, -90}, {420, 140}, "LoseGameController.OnRetryClick",
                      [lose] { lose->OnRetryClick(); });
    kit::SpriteButton("Back", panel, "button_blue", "Levels", {0, -240}, {420, 140}, "LoseGameController.OnBackClick",
                      [lose] { lose->OnBackClick(); });
    root->SetActive(false);
    return root;
}

GameObject* BuildLoadingScreen(GameObject* canvas)
{
    GameObject* root = kit::Node("Loading", canvas, {0, 0}, {1080, 1920});
    kit::Stretch(root);
    // The controller's Loading field is not set in its initialiser below, yet it is used right
    // afterwards. Keep this group on the root before the controller is added.
    root->AddComponent<engine::CanvasGroup>();
    engine::Image* back =
        kit::Picture("Background", root, "Backgrounds/1", {0, 0}, {1080, 1920}, {0.12f, 0.3f, 0.22f, 1});
    kit::Stretch(back->gameObject());
    // Picture turns raycasts off, so the backdrop has to turn them on again to stop taps from
    // reaching what lies behind the screen.
    back->raycastTarget = true;
    // The colour is assigned after Picture returns, so the dark tint applies whether or not the
    // glow picture was found.
    kit::Picture("Veil", root, "UI/glow", {0, 200}, {1500, 1300}, {0, 0, 0, 0})->color = {0.05f, 0.1f, 0.08f, 0.35f};
    kit::ShadowLabel("Title", root, "Mahjong Garden", {0, 420}, {1000, 160}, 110, kCream);
    GameObject* tiles = kit::Node("Tiles", root, {0, 160}, {700, 200});
    const int faces[] = {31, 32, 33};
    for (int i = 0; i < 3; ++i)
        kit::Picture("Tile" + std::to_string(i), tiles, "Tiles/0/" + std::to_string(faces[i]), {-130.0f + 130 * i, 0},
                     {112, 140});

    GameObject* progress = kit::Node("Progress", root, {0, -420}, {700, 220});
    kit::Label("Caption", progress, "Loading...", {0, 70}, {600, 70}, 48, kCream, engine::TextAnchor::MiddleCenter,
               true);
    engine::Image* frame =
        kit::Picture("Bar", progress, "UI/progress_frame", {0, -10}, {640, 64}, {0.2f, 0.15f, 0.1f, 1});
    engine::Image* fill =
        kit::Picture("Fill", frame->gameObject(), "UI/progress_fill", {0, 0}, {620, 44}, {0.35f, 0.85f, 0.35f, 1});
    // A filled image is revealed from one side by fillAmount, from 0 to 1, without being resized.
    // It starts at 0 to agree with the "0%" text, and at 620 x 44 it leaves 10 units of the 640 x
    // 64 frame visible all round.
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Horizontal;
    fill->fillAmount = 0;
    engine::Text* percent =
        kit::Label("Percent", progress, "0%", {0, -90}, {300, 70}, 46, kGold, engine::TextAnchor::MiddleCenter, true);

    auto* loading = root->AddComponentWith<LoadingController>([&](LoadingController& l) {
        l.SliderBar = fill;
        l.Percent = percent;
    });
    // Hidden until the first pass; start-up hides it again towards Home.
    loading->Loading->alpha = 0;
    // The backdrop is a raycast target covering the whole canvas, so a hidden screen must also
    // stop blocking taps, not just turn clear.
    loading->Loading->interactable = false;
    loading->Loading->blocksRaycasts = false;
    // Far outside the 1080 x 1920 canvas. This has to come after Stretch, which puts the root back
    // at zero.
    root->SetLocalPosition({10000, 10000, 0});
    return root;
}

}  // namespace scene
