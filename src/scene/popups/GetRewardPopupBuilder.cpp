/*
 * Builds the pop-up that shows a reward and registers it under its path. It works on engine
 * objects directly: the nodes come first, then GetRewardPopup receives pointers to the text and
 * picture along with the sprites it can show, and last the close button is tied to it. Picture and
 * amount start without content, as they depend on the reward.
 */
#include "scene/popups/GetRewardPopupBuilder.h"

#include <initializer_list>

#include "config/Lang.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Text.h"
#include "progression/GetRewardPopup.h"
#include "ui/PopupRegistry.h"

namespace scene {

using TovrelGames::i18n::Lang;

namespace {
// The first of `paths` that exists; a warning names the first when none does.
std::shared_ptr<const engine::Sprite> Sprite(std::initializer_list<const char*> paths)
{
    // Order is preference: later paths are tried only when the earlier ones fail to load.
    for (const char* path : paths)
        if (auto sprite = engine::Resources::LoadSprite(path)) return sprite;
    // Reads the first element unchecked, so the list must hold at least one path.
    engine::Log::Warning(std::string("GetRewardPopup: missing sprite ") + *paths.begin());
    return nullptr;
}

const engine::Color kBrown{0.36f, 0.2f, 0.08f, 1};
}  // namespace

Popup* BuildGetRewardPopup(engine::GameObject* parent)
{
    engine::GameObject* root = engine::GameObject::CreateUI("GetRewardPopup", parent, {640, 520});
    root->AddComponentWith<engine::Image>([](engine::Image& img) {
        img.sprite = Sprite({"UI/panel_small", "UI/panel_frame"});
        img.type = engine::Image::Type::Sliced;
        img.sliceBorder = 60;
    });

    engine::GameObject* title = engine::GameObject::CreateUI("Title", root, {560, 80});
    title->SetLocalPosition({0, 190});
    title->AddComponentWith<engine::Text>([](engine::Text& t) {
        t.text = Lang::Text("恭喜获得");
        t.fontSize = 52;
        t.bold = true;
        t.color = kBrown;
    });

    engine::GameObject* picture = engine::GameObject::CreateUI("RewardImage", root, {170, 170});
    picture->SetLocalPosition({0, 40});
    auto* rewardImg = picture->AddComponentWith<engine::Image>([](engine::Image& img) {
        img.preserveAspect = true;
        img.raycastTarget = false;
    });

    engine::GameObject* amount = engine::GameObject::CreateUI("AmountText", root, {460, 140});
    amount->SetLocalPosition({0, -130});
    auto* amountText = amount->AddComponentWith<engine::Text>([](engine::Text& t) {
        t.fontSize = 44;
        t.color = kBrown;
        t.lineSpacing = 1.1f;
    });

    engine::GameObject* closeObj = engine::GameObject::CreateUI("CloseButton", root, {110, 110});
    // The button reaches 20 past the panel's right and top edges, as half the panel is 320 by 260.
    closeObj->SetLocalPosition({285, 225});
    auto* closeImage =
        closeObj->AddComponentWith<engine::Image>([](engine::Image& img) { img.sprite = Sprite({"UI/close"}); });

    // Shrinks away before the pop-up is removed.
    root->AddComponentWith<engine::Animator>([](engine::Animator& a) {
        // The scale is 1 - t, so t = 0.25 gives 0.75 and the panel is gone at t = 1. The state is
        // stored under the name "Close", which is the name to play it by.
        engine::Animator::State close;
        close.length = 0.3f;
        close.pose = [](engine::GameObject& obj, float t) { obj.SetLocalScale(1.0f - t); };
        a.states["Close"] = close;
    });

    auto* popup = root->AddComponentWith<GetRewardPopup>([&](GetRewardPopup& p) {
        p.amountText = amountText;
        p.rewardImg = rewardImg;
        // The field names do not match the pictures: HorizontalSprite shows the hint icon and
        // DynamiteSprite the shuffle icon. Gold falls back to a star if there is no coin.
        p.HorizontalSprite = Sprite({"UI/hint"});
        p.DynamiteSprite = Sprite({"UI/shuffle"});
        p.GoldSprite = Sprite({"UI/coin", "UI/star_on"});
    });
    // Comes after the pop-up is added, since the listener needs its pointer.
    closeObj->AddComponentWith<engine::Button>([&](engine::Button& b) {
        b.targetGraphic = closeImage;
        b.onClick.AddListener("GetRewardPopup.OnClose", [popup] { popup->OnClose(); });
    });
    return popup;
}

void RegisterGetRewardPopup()
{
    // The path constant lives in the header, so code that opens the pop-up can use the same key.
    PopupRegistry::Register(GetRewardPopupPath, BuildGetRewardPopup);
}

}  // namespace scene
