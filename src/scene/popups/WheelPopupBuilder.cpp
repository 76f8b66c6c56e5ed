#include <cmath>

#include "config/Lang.h"
#include "engine/Button.h"
#include "engine/Text.h"
#include "progression/CoinsSystem.h"
#include "rewards/WheelPopUp.h"
#include "scene/RoundLook.h"
#include "scene/SceneKit.h"
#include "scene/WheelBuilder.h"
#include "ui/PopupRegistry.h"

namespace scene {

using engine::GameObject;
using TovrelGames::i18n::Lang;
using namespace roundlook;

namespace {

constexpr float kPi = 3.14159265358979f;

Popup* BuildWheelPopup(GameObject* parent)
{
    const engine::Vec2 size{940, 1240};
    // Under the marquee and the money icons of the top of the screen.
    GameObject* root = Panel("WheelPopUp", parent, {0, -70}, size, Lang::Text("幸运转盘"));
    // Segment i lies 45·i degrees clockwise of the pointer at the top, as on the wheel art.
    engine::Image* wheel = kit::Picture("Wheel", root, "UI/wheel", {0, 60}, {720, 720}, {0.9f, 0.6f, 0.2f, 1});
    for (int i = 0; i < 8; ++i) {
        const float a = -45.0f * static_cast<float>(i) * kPi / 180.0f;  // clockwise
        const engine::Vec2 at{-220 * std::sin(a), 220 * std::cos(a)};
        GameObject* seg = kit::Node("Segment" + std::to_string(i), wheel->gameObject(), at, {150, 190});
        seg->SetLocalRotation(-45.0f * static_cast<float>(i));
        engine::Image* icon = kit::Picture("Icon", seg, "UI/white", {0, 20}, {100, 100}, {1, 1, 1, 1});
        icon->preserveAspect = true;
        engine::Text* label = kit::Label("Text", seg, "", {0, -60}, {150, 56}, 40, engine::Color::White(),
                                         engine::TextAnchor::MiddleCenter, true);
        seg->AddComponentWith<WheelData>([&](WheelData& d) {
            d.rewardIcon = icon;
            d.rewardDesc = label;
        });
    }
    kit::Picture("Pointer", root, "UI/wheel_pointer", {0, 60 + 360 - 20}, {100, 142}, {0.8f, 0.15f, 0.1f, 1})
        ->gameObject()
        ->SetLocalRotation(180);
    engine::Text* count =
        kit::Label("countText", root, "", {0, -360}, {700, 70}, 46, kBrown, engine::TextAnchor::MiddleCenter, true);
    AddCloseAnimation(root);  // before the pop-up, which takes it when created
    auto* popup = root->AddComponentWith<WheelPopUp>([&](WheelPopUp& w) {
        w.Wheel = wheel->gameObject();
        w.countText = count;
        w.goldSprite = kit::SpriteOrNull("UI/star_on");
        w.moneySprite = kit::SpriteOrNull("UI/star_on");
        w.moneysSprite = kit::SpriteOrNull("UI/cup_gold");
        w.bombSprite = kit::SpriteOrNull("UI/hint");
        w.redEnvolpeSprite = kit::SpriteOrNull("UI/shuffle");
        w.buyCoins = [](int amount) { CoinsSystem().BuyCoins(amount); };
    });
    kit::SpriteButton("Spin", root, "button_orange", Lang::Text("看视频抽奖"), {0, -480}, {420, 140},
                      "WheelPopUp.OnTurnWheelHandle", [popup] { popup->OnTurnWheelHandle(); });
    // Top left: the money icons and the rob button of the other corner lie over the pop-up.
    kit::SpriteButton("CloseButton", root, "close", "", {-(size.x / 2 - 40), size.y / 2 - 120}, {110, 110},
                      "WheelPopUp.OnClose", [popup] { popup->OnClose(); });
    return popup;
}

}  // namespace

void BuildWheel(GameObject* screen, float x, float y)
{
    PopupRegistry::Register(WheelPopUp::Path, BuildWheelPopup);
    engine::Button* button = kit::SpriteButton("Wheel", screen, "wheel", "", {x, y}, {150, 150}, "", [] {});
    button->onClick.RemoveAllListeners();
    kit::ShadowLabel("Caption", button->gameObject(), Lang::Text("转盘"), {0, -95}, {200, 50}, 34, kGold);
    button->gameObject()->AddComponent<WheelButton>();
    // What the wheel pays in coins shows where the wheel is.
    engine::Text* coins = kit::ShadowLabel("Coins", button->gameObject(), "", {0, -140}, {260, 44}, 30, kGold);
    button->gameObject()->AddComponentWith<CoinsLabel>([&](CoinsLabel& c) {
        c.text = coins;
        c.pattern = "金币：{0}";
    });
}

}  // namespace scene
