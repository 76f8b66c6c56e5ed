/*
 * Builds the home screen as one subtree of the given canvas and returns its controller, leaving
 * the screen hidden. The controller sits on the root and is created before the widgets, because
 * the button callbacks capture its pointer and the gift helpers write their objects straight into
 * its fields. Child order matters as well: the gift pop-up is added last so that its veil covers
 * everything else on the screen.
 */
#include "scene/CampaignBuilders.h"

#include <string>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Toggle.h"
#include "progression/HomeController.h"
#include "scene/SceneKit.h"

namespace scene {

using engine::Color;
using engine::GameObject;

namespace {

// The same policy page the launcher links to.
constexpr const char* kPrivacyPolicyUrl = "https://www.tovrel.com/mahjong/privacy.html";

const Color kCream{1.0f, 0.97f, 0.88f, 1};
const Color kGold{1.0f, 0.86f, 0.42f, 1};
const Color kBrown{0.42f, 0.25f, 0.12f, 1};

// A round icon button of the UI kit.
engine::Button* IconButton(const std::string& name, GameObject* parent, const std::string& icon, engine::Vec2 pos,
                           const std::string& label, std::function<void()> fn)
{
    // The caption is empty, so only the picture shows; `label` names the click action and is not
    // text for the player.
    return kit::SpriteButton(name, parent, icon, "", pos, {150, 150}, label, std::move(fn));
}

// The consent switch, on from the start: start-up runs the play action with this screen hidden,
// so a switch that started off would stop the game at the tip.
engine::Toggle* BuildConsentRow(GameObject* parent, HomeController* home)
{
    GameObject* row = kit::Node("PrivacyRow", parent, {0, -590}, {900, 90});
    auto* back = kit::Picture("confirmPoricy", row, "UI/toggle_off", {-300, 0}, {135, 72}, {0.6f, 0.6f, 0.6f, 1});
    // The "off" picture is what the player taps; the "on" picture above it is only the switch's
    // graphic.
    back->raycastTarget = true;
    auto* on = kit::Picture("On", back->gameObject(), "UI/toggle_on", {0, 0}, {135, 72}, {0.3f, 0.8f, 0.3f, 1});
    auto* toggle = back->gameObject()->AddComponentWith<engine::Toggle>([&](engine::Toggle& t) {
        t.graphic = on->gameObject();
        // Set without raising a change event, because the controller does not have its widgets
        // yet.
        t.SetIsOnWithoutNotify(true);
    });
    kit::Localized(
        kit::Label("Agree", row, "PrivacyAgree", {-50, 0}, {300, 80}, 40, kCream, engine::TextAnchor::MiddleLeft))
        ->bestFit = true;
    GameObject* link = kit::Node("PolicyLink", row, {235, 0}, {260, 80});
    // A transparent tap area, so the link answers over its full 260 x 80 and not just on the
    // letters.
    link->AddComponentWith<engine::Image>([](engine::Image& i) { i.color = {1, 1, 1, 0}; });
    kit::Localized(
        kit::Label("Text", link, "PrivacyPolicyLink", {0, 0}, {260, 80}, 40, kGold, engine::TextAnchor::MiddleLeft))
        ->bestFit = true;
    link->AddComponent<engine::Button>()->onClick.AddListener("HomeController.OpenPolicyUrl",
                                                              [home] { home->OpenPolicyUrl(); });
    return toggle;
}

// The gift box at the top right with the countdown under it.
void BuildGiftBox(GameObject* parent, HomeController* home)
{
    engine::Button* box = kit::SpriteButton("Gift", parent, "gift", "", {380, 760}, {170, 170},
                                            "HomeController.OnGiftClick", [home] { home->OnGiftClick(); });
    // The controller keeps the picture on the button's own object, which gives it both the look of
    // the box and, through its object, the button.
    home->GiftObj = box->GetComponent<engine::Image>();
    // Parent of both the dark backing and the text, so switching this one object shows or hides
    // the countdown as a whole.
    GameObject* textTime = kit::Node("TextTime", parent, {380, 650}, {300, 70});
    // The colour is also assigned after creation, so the tint does not depend on how the picture
    // helper uses its colour argument.
    kit::Picture("Back", textTime, "UI/white", {0, 0}, {280, 64}, {0, 0, 0, 0.45f})->color = {0, 0, 0, 0.45f};
    home->TimeCountDown = kit::Label("TimeCountDown", textTime, "0h0m0s", {0, 0}, {280, 64}, 40, kCream,
                                     engine::TextAnchor::MiddleCenter, true);
    home->TextTime = textTime;
    // Only the countdown starts hidden; the gift box above it stays visible with the screen.
    textTime->SetActive(false);
}

// The pop-up that confirms the gift: a veil over the screen, the panel and its OK button.
void BuildGiftPopUp(GameObject* parent, HomeController* home)
{
    // Spans the whole screen rather than just the panel, so that the veil inside it can cover
    // everything.
    GameObject* popUp = kit::Node("PopUpGift", parent, {0, 0}, {1080, 1920});
    kit::Stretch(popUp);
    auto* veil = kit::Picture("Veil", popUp, "UI/white", {0, 0}, {1080, 1920}, {0, 0, 0, 0.6f});
    veil->color = {0, 0, 0, 0.6f};
    kit::Stretch(veil->gameObject());
    // Catches taps across the screen, so the buttons underneath cannot be pressed while the pop-up
    // is open. The OK button must be added after the veil, or the veil would lie over it.
    veil->raycastTarget = true;
    kit::Picture("Panel", popUp, "UI/panel_small", {0, 0}, {760, 500}, kCream);
    kit::Picture("Icon", popUp, "UI/gift", {0, 120}, {170, 170});
    kit::Label("Text", popUp, "You got a free hint!", {0, -20}, {680, 80}, 50, kBrown, engine::TextAnchor::MiddleCenter,
               true);
    kit::SpriteButton("OK", popUp, "button_green", "OK", {0, -150}, {320, 126}, "HomeController.onButtonPopUpGiftClick",
                      [home] { home->onButtonPopUpGiftClick(); });
    // The controller needs this reference to open and close the pop-up, which starts inactive.
    home->PopUpGift = popUp;
    popUp->SetActive(false);
}

}  // namespace

HomeController* BuildHomeScreen(GameObject* canvas)
{
    GameObject* screen = kit::Node("HomeScreen", canvas, {0, 0}, {1080, 1920});
    kit::Stretch(screen);
    // On the root, so its alpha and input settings apply to the whole screen. It is added ahead of
    // the controller and is therefore already present when that is attached.
    screen->AddComponent<engine::CanvasGroup>();
    auto* home =
        screen->AddComponentWith<HomeController>([](HomeController& h) { h.privacyPolicyUrl = kPrivacyPolicyUrl; });

    // A soft veil behind the logo keeps the title readable on every background.
    kit::Picture("Veil", screen, "UI/glow", {0, 420}, {1500, 1300}, {0, 0, 0, 0})->color = {0.05f, 0.1f, 0.08f, 0.35f};
    kit::Logo(screen, {0, 430}, false);
    // Play reaches down to -230 - 112.5 = -342.5 and the two link buttons start at -450 + 67 =
    // -383, which leaves about 40 units between them.
    kit::LocalizedCaption(kit::SpriteButton("Play", screen, "button_green", "LauncherPlay", {0, -230}, {570, 225},
                                            "HomeController.OnPlayClick", [home] { home->OnPlayClick(); }));
    kit::LocalizedCaption(kit::SpriteButton("RateLink", screen, "button_orange", "RateLink", {-200, -450}, {340, 134},
                                            "HomeController.OnRateClick", [home] { home->OnRateClick(); }));
    kit::LocalizedCaption(kit::SpriteButton("MoreGameLink", screen, "button_blue", "MoreGames", {200, -450}, {340, 134},
                                            "HomeController.OnMoreGameClick", [home] { home->OnMoreGameClick(); }));
    engine::Button* sound = IconButton("Sound", screen, "sound", {-400, 760}, "HomeController.OnSoundClick",
                                       [home] { home->OnSoundClick(); });
    // Kept so that the controller can reach the switch's picture; the other icon buttons need no
    // reference.
    home->SoundIcon = sound->GetComponent<engine::Image>();
    // The bottom row has four icons 150 wide with centres 220 apart, so 70 units separate
    // neighbours. The row spans -405 to 405, and a fifth icon at this spacing would need all four
    // moved.
    IconButton("Daily", screen, "calendar", {-330, -800}, "HomeController.OnDailyClick",
               [home] { home->OnDailyClick(); });
    IconButton("Trophy", screen, "trophy", {-110, -800}, "HomeController.OnTrophyClick",
               [home] { home->OnTrophyClick(); });
    IconButton("Theme", screen, "theme", {110, -800}, "HomeController.OnThemeClick", [home] { home->OnThemeClick(); });
    IconButton("Setting", screen, "settings", {330, -800}, "HomeController.OnSettingClick",
               [home] { home->OnSettingClick(); });
    // The helper returns the switch instead of storing it, unlike the two gift helpers, which fill
    // the controller's fields themselves.
    home->confirmPoricy = BuildConsentRow(screen, home);
    BuildGiftBox(screen, home);
    // Keep this the last widget added: anything created after it would be drawn above the veil and
    // stay tappable while the pop-up is open.
    BuildGiftPopUp(screen, home);

    // Hidden until start-up or a back action shows it.
    home->HideHome();
    return home;
}

}  // namespace scene
