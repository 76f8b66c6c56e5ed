/*
 * Assembles the launcher scene: background, logo, play button, consent row, loading bar and
 * version label. The launcher component is created before the widgets because their tap callbacks
 * capture its pointer, and it receives its references to them only at the end, once they all
 * exist. The play button and the loading bar share the same centre, with the bar inactive at
 * first.
 */
#include <string>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Slider.h"
#include "engine/Toggle.h"
#include "engine/Tween.h"
#include "progression/HomeScene.h"
#include "scene/Builders.h"
#include "scene/SceneKit.h"

namespace scene {

using engine::Color;
using engine::GameObject;

namespace {

// The privacy-policy page the consent row links to.
constexpr const char* kPrivacyPolicyUrl = "https://www.tovrel.com/mahjong/privacy.html";

const Color kGold{1.0f, 0.86f, 0.42f, 1};
const Color kCream{1.0f, 0.97f, 0.88f, 1};

// The consent row: a switch, the sentence and the link to the policy page.
engine::Toggle* BuildPrivacyRow(GameObject* parent, HomeScene* home)
{
    GameObject* row = kit::Node("PrivacyRow", parent, {0, -610}, {900, 90});
    auto* back = kit::Picture("PrivacyPolicy", row, "UI/toggle_off", {-300, 0}, {135, 72}, {0.6f, 0.6f, 0.6f, 1});
    // The "off" picture doubles as the tap area of the switch, so it has to receive pointer hits.
    back->raycastTarget = true;
    // Same size and place as the "off" picture beneath it, so showing it covers the "off" look
    // completely.
    auto* on = kit::Picture("On", back->gameObject(), "UI/toggle_on", {0, 0}, {135, 72}, {0.3f, 0.8f, 0.3f, 1});
    auto* toggle = back->gameObject()->AddComponentWith<engine::Toggle>([&](engine::Toggle& t) {
        t.graphic = on->gameObject();
        // Starts off, and sets that without raising a change event while the scene is still being
        // built.
        t.SetIsOnWithoutNotify(false);
    });
    kit::Localized(
        kit::Label("Agree", row, "PrivacyAgree", {-50, 0}, {300, 80}, 40, kCream, engine::TextAnchor::MiddleLeft))
        ->bestFit = true;
    GameObject* link = kit::Node("PolicyLink", row, {235, 0}, {260, 80});
    // Invisible, but makes the whole 260 x 80 area tappable instead of only the lettering.
    link->AddComponentWith<engine::Image>([](engine::Image& i) { i.color = {1, 1, 1, 0}; });
    kit::Localized(
        kit::Label("Text", link, "PrivacyPolicyLink", {0, 0}, {260, 80}, 40, kGold, engine::TextAnchor::MiddleLeft))
        ->bestFit = true;
    kit::Node("Underline", link, {0, -26}, {236, 3})->AddComponentWith<engine::Image>([&](engine::Image& i) {
        i.color = kGold;
        // Decoration only; it must not catch taps meant for the link.
        i.raycastTarget = false;
    });
    link->AddComponent<engine::Button>()->onClick.AddListener("HomeScene.OpenPrivacyPolicy",
                                                              [home] { home->OpenPrivacyPolicy(); });
    return toggle;
}

}  // namespace

void BuildHomeScene()
{
    // The launcher component comes first so the buttons can point at it; its fields are set below.
    GameObject* launcher = GameObject::Create("HomeScene");
    HomeScene* home = launcher->AddComponent<HomeScene>();
    GameObject* canvas = kit::Canvas("HomeCanvas");
    auto* bg = kit::Picture("Background", canvas, "Backgrounds/" + std::to_string(ChosenBackground()), {0, 0},
                            {1080, 1920}, {0.12f, 0.3f, 0.22f, 1});
    kit::Stretch(bg->gameObject());
    // Fills the canvas on every screen shape, at the price of some stretching.
    bg->preserveAspect = false;
    // A soft veil behind the logo keeps the title readable on every background.
    kit::Picture("Veil", canvas, "UI/glow", {0, 420}, {1500, 1300}, {0, 0, 0, 0})->color = {0.05f, 0.1f, 0.08f, 0.35f};
    kit::Logo(canvas, {0, 430}, true);

    engine::Button* play =
        kit::LocalizedCaption(kit::SpriteButton("Play", canvas, "button_green", "LauncherPlay", {0, -390}, {570, 225},
                                                "HomeScene.PerformTransition", [home] { home->PerformTransition(); }));
    // Endless pulse: 0.9 seconds up to 1.06 and 0.9 back, so one full beat takes 1.8 seconds.
    engine::Tweens::Scale(play->gameObject(), 1.06f, 0.9f)
        ->SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);

    engine::Toggle* consent = BuildPrivacyRow(canvas, home);

    // The loading bar, hidden until play.
    GameObject* progress = kit::Node("Progress", canvas, {0, -390}, {700, 160});
    kit::Localized(kit::Label("Loading", progress, "Loading", {0, 52}, {600, 60}, 40, kCream));
    auto* frame = kit::Picture("Bar", progress, "UI/progress_frame", {0, -20}, {640, 64}, {0.2f, 0.15f, 0.1f, 1});
    // Slicing keeps the rounded ends undistorted while the middle stretches. Two borders of 30 fit
    // within the frame's height of 64.
    frame->type = engine::Image::Type::Sliced;
    frame->sliceBorder = 30;
    // Leaves a rim of 10 units inside the 640 x 64 frame; the fill is sized within this area.
    GameObject* fillArea = kit::Node("FillArea", frame->gameObject(), {0, 0}, {620, 44});
    auto* fill = kit::Picture("Fill", fillArea, "UI/progress_fill", {0, 0}, {620, 44}, {0.35f, 0.85f, 0.35f, 1});
    kit::Stretch(fill->gameObject());
    fill->type = engine::Image::Type::Sliced;
    // Twice 22 is exactly the fill's height of 44, so a larger border would not fit.
    fill->sliceBorder = 22;
    auto* slider = frame->gameObject()->AddComponentWith<engine::Slider>([&](engine::Slider& s) {
        s.fillRect = fill->gameObject();
        // The slider only displays progress; the player cannot drag it.
        s.interactable = false;
    });
    progress->SetActive(false);

    kit::Label("Version", canvas, "v" + engine::Application::version, {0, -900}, {400, 50}, 30, {1, 1, 1, 0.6f});

    BuildToastHost();
    // Up to here the launcher component lacks these references, so nothing above may call into it
    // directly; the callbacks only store its pointer for later taps.
    home->canvas = canvas;
    home->PrivacyPolicy = consent;
    home->Progress = progress;
    home->Play = play->gameObject();
    home->slider = slider;
    home->privacyPolicyUrl = kPrivacyPolicyUrl;
}

}  // namespace scene
