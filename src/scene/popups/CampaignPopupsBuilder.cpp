/*
 * Builds the pop-up shown before a level, the one for running out of lives, and the lives badge
 * that both carry, and registers the pop-ups by path. Each builder makes its widgets, adds the
 * pop-up component, and then adds the buttons whose listeners capture that component. The gift in
 * the first pop-up is animated in two halves: a SkeletonAnimation keeps the clip name and time,
 * and RewardBoxPose reads them in every Update to rotate, scale and tint the picture.
 */
#include <cmath>
#include <string>

#include "config/Lang.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "progression/BuyLivesPopup.h"
#include "progression/LivesBadge.h"
#include "progression/StartGamePopup.h"
#include "scene/CampaignBuilders.h"
#include "scene/RoundLook.h"
#include "scene/SceneKit.h"
#include "scene/popups/GetRewardPopupBuilder.h"
#include "ui/PopupRegistry.h"

namespace scene {

using engine::GameObject;
using namespace roundlook;

namespace {

constexpr float kPi = 3.14159265f;

// Poses the reward box from its skeletal stand-in: clip "1" rocks the closed gift, clip "2"
// opens it (a pop, then the gift stays dimmed as an empty box).
class RewardBoxPose : public engine::Cloneable<RewardBoxPose> {
public:
    // Source of the clip name and time; it is only read here.
    engine::SkeletonAnimation* skeleton = nullptr;
    // The picture that gets posed. The box node around it stays still, so the glow and caption do
    // not rock along.
    engine::Image* gift = nullptr;

    // Follows the current clip and its time.
    void Update() override
    {
        if (!skeleton || !gift) return;
        GameObject* obj = gift->gameObject();
        const std::string& clip = skeleton->currentAnimation();
        const float t = skeleton->clipTime();
        if (clip == StartGamePopup::BoxOpenClip) {
            // At the last frame `done` is forced to 1, so the end pose holds whatever time the
            // clip reports. Halfway, at t = 0.3, the scale is 1.35 and the alpha 0.725; at the end
            // the sine is back near 0, which leaves scale 1 and alpha 0.45.
            const float done = skeleton->atLastFrame() ? 1.0f : std::min(1.0f, t / 0.6f);
            // The tap can come in the middle of a rock, which would otherwise leave the gift
            // tilted while it opens.
            obj->SetLocalRotation(0);
            obj->SetLocalScale(1.0f + 0.35f * std::sin(done * kPi));
            gift->color = {1, 1, 1, 1.0f - 0.55f * done};
            return;
        }
        // Idle: a short rock every loop, still between them.
        const float phase = std::fmod(t, 1.2f) / 1.2f;
        // One full swing takes the first 0.4 of the 1.2 second loop, 0.48 seconds, and the rest is
        // still. At t = 0.12 the phase is 0.1 and the angle is at its peak of 9.
        obj->SetLocalRotation(phase < 0.4f ? 9.0f * std::sin(phase / 0.4f * 2 * kPi) : 0.0f);
        // Scale and colour are set again here to undo the pop and the dimming if the idle clip
        // follows the opening one.
        obj->SetLocalScale(1);
        gift->color = {1, 1, 1, 1};
    }

    // A cloned pop-up needs its own skeleton and gift; with the old pointers the copy would pose
    // the picture of the object it was cloned from.
    void RemapReferences(const engine::CloneMap& map) override
    {
        skeleton = map.Map(skeleton);
        gift = map.Map(gift);
    }
};

// A title ribbon whose text the pop-up rewrites (the shared panel's title is fixed).
engine::Text* Ribbon(GameObject* panel, engine::Vec2 size, const std::string& title)
{
    // The ribbon overhangs the panel by 60 on each side, up to 900 in all: a panel of 820 asks for
    // 940 and gets 900. Height, text box and font size follow from the width, so the ribbon keeps
    // its 780 to 180 shape.
    const float width = std::min(size.x + 120, 900.0f);
    engine::Image* ribbon = kit::Picture("Ribbon", panel, "UI/ribbon", {0, size.y / 2 - 10}, {width, width * 180 / 780},
                                         {0.8f, 0.25f, 0.15f, 1});
    return kit::Label("Title", ribbon->gameObject(), title, {0, width * 0.03f}, {width * 0.75f, width * 0.11f},
                      width * 0.075f, kCream, engine::TextAnchor::MiddleCenter, true);
}

// The round close button in a panel's top-right corner.
void CloseButton(GameObject* panel, engine::Vec2 size, const std::string& label, std::function<void()> fn)
{
    // Measured from the panel's centre: a panel of 820 by 900 puts the button at (370, 330), below
    // the ribbon's band.
    kit::SpriteButton("CloseButton", panel, "close", "", {size.x / 2 - 40, size.y / 2 - 120}, {110, 110}, label,
                      std::move(fn));
}

}  // namespace

// Everything is a multiple of `height`, so the badge scales as a whole. At 60 the row is 360 wide,
// with a heart 66 across centred at -132 and the count on top of it.
void BuildLivesBadge(GameObject* parent, engine::Vec2 pos, float height, const engine::Color& color)
{
    GameObject* row = kit::Node("Lives", parent, pos, {height * 6, height});
    kit::Picture("Heart", row, "UI/heart", {-height * 2.2f, 0}, {height * 1.1f, height * 1.1f})->preserveAspect = true;
    engine::Text* count = kit::Label("Count", row, "5", {-height * 2.2f, height * 0.02f}, {height, height * 0.8f},
                                     height * 0.5f, engine::Color::White(), engine::TextAnchor::MiddleCenter, true);
    // At height 60 this box runs from -84 to 174: it starts 15 to the right of the heart and ends
    // inside the row.
    engine::Text* wait = kit::Label("Wait", row, "", {height * 0.75f, 0}, {height * 4.3f, height * 0.9f}, height * 0.6f,
                                    color, engine::TextAnchor::MiddleLeft, true);
    // A long text shrinks to fit instead of spilling out, down to 0.35 of the height, which is 21
    // for a height of 60.
    wait->bestFit = true;
    wait->minSize = height * 0.35f;
    row->AddComponentWith<LivesBadge>([&](LivesBadge& b) {
        b.count = count;
        b.wait = wait;
    });
}

namespace {

Popup* BuildStartGamePopup(GameObject* parent)
{
    const engine::Vec2 size{820, 900};
    // The panel's own title stays empty because the ribbon below carries one that can be
    // rewritten.
    GameObject* root = Panel("StartGamePopup", parent, {0, 0}, size, "");
    AddCloseAnimation(root);
    // Level 1 is only the starting text; the label is passed on as levelText.
    engine::Text* title = Ribbon(root, size, TovrelGames::i18n::Lang::Format("第 {0} 关", 1));

    GameObject* stars = kit::Node("Stars", root, {0, 200}, {600, 200});
    const engine::Vec2 places[] = {{-190, -15}, {0, 20}, {190, -15}};
    const float sizes[] = {150, 180, 150};
    engine::Image* starImages[3] = {};
    for (int i = 0; i < 3; ++i) {
        GameObject* slot = kit::Node("Slot" + std::to_string(i + 1), stars, places[i], {sizes[i], sizes[i]});
        // The grey star lies under the gold one at the same size, so hiding or fading the gold
        // star leaves an empty place visible.
        kit::Picture("Grey", slot, "UI/star_off", {0, 0}, {sizes[i], sizes[i]}, {0.6f, 0.6f, 0.6f, 1})->preserveAspect =
            true;
        starImages[i] = kit::Picture("Star", slot, "UI/star_on", {0, 0}, {sizes[i], sizes[i]}, kGold);
        starImages[i]->preserveAspect = true;
    }

    kit::Label("BestCaption", root, TovrelGames::i18n::Lang::Text("Best Time"), {-170, 10}, {360, 60}, 40, kBrown,
               engine::TextAnchor::MiddleCenter, true);
    engine::Text* best =
        kit::Label("Time", root, "00 : 00", {-170, -60}, {360, 90}, 66, kBrown, engine::TextAnchor::MiddleCenter, true);

    // The reward box: a gift rocking while it waits, a tap plays a video for a booster.
    GameObject* box = kit::Node("RewardBox", root, {200, -30}, {220, 220});
    Glow("Glow", box, {0, 0}, 260, 1.1f);
    engine::Image* gift = kit::Picture("Gift", box, "UI/gift", {0, 0}, {170, 170}, kGold);
    gift->preserveAspect = true;
    // The box node has no image of its own, so the gift has to catch the taps for the button that
    // is added to the box further down.
    gift->raycastTarget = true;
    kit::Label("Caption", box, TovrelGames::i18n::Lang::Text("Free Booster"), {0, -120}, {300, 50}, 32, kBrown,
               engine::TextAnchor::MiddleCenter, true);
    // These lengths have to agree with the 1.2 and 0.6 seconds written into RewardBoxPose::Update;
    // change them together, or the pose is cut short or finishes early.
    auto* skeleton = box->AddComponentWith<engine::SkeletonAnimation>([](engine::SkeletonAnimation& s) {
        s.clips = {{.name = StartGamePopup::BoxIdleClip, .length = 1.2f},
                   {.name = StartGamePopup::BoxOpenClip, .length = 0.6f}};
    });
    box->AddComponentWith<RewardBoxPose>([&](RewardBoxPose& pose) {
        pose.skeleton = skeleton;
        pose.gift = gift;
    });

    auto* popup = root->AddComponentWith<StartGamePopup>([&](StartGamePopup& p) {
        p.levelText = title;
        p.star1Image = starImages[0];
        p.star2Image = starImages[1];
        p.star3Image = starImages[2];
        p.boxAnim = skeleton;
        p.Time = best;
    });
    // Added after the pop-up because the listener captures its pointer.
    box->AddComponentWith<engine::Button>([&](engine::Button& b) {
        b.targetGraphic = gift;
        b.onClick.AddListener("StartGamePopup.OnGetRewardAdPressed", [popup] { popup->OnGetRewardAdPressed(); });
    });
    kit::SpriteButton("PlayButton", root, "button_green", TovrelGames::i18n::Lang::Text("Play"), {0, -255}, {380, 140},
                      "StartGamePopup.OnPlayButtonPressed", [popup] { popup->OnPlayButtonPressed(); });
    BuildLivesBadge(root, {0, -368}, 60, kBrown);
    CloseButton(root, size, "StartGamePopup.OnCloseButtonPressed", [popup] { popup->OnCloseButtonPressed(); });
    return popup;
}

Popup* BuildBuyLivesPopup(GameObject* parent)
{
    const engine::Vec2 size{780, 640};
    GameObject* root = Panel("BuyLivesPopup", parent, {0, 0}, size, "");
    AddCloseAnimation(root);
    // The returned label is dropped, since this title does not change.
    Ribbon(root, size, TovrelGames::i18n::Lang::Text("Out of Lives"));
    kit::Label("Message", root,
               TovrelGames::i18n::Lang::Text("You have no lives left.\nWatch a video to refill them to 5."), {0, 80},
               {660, 180}, 42, kBrown, engine::TextAnchor::MiddleCenter, true);
    BuildLivesBadge(root, {0, -40}, 64, kBrown);
    auto* popup = root->AddComponent<BuyLivesPopup>();
    kit::SpriteButton("RefillButton", root, "button_green", TovrelGames::i18n::Lang::Text("Refill"), {0, -170},
                      {380, 150}, "BuyLivesPopup.OnRefillClick", [popup] { popup->OnRefillClick(); });
    CloseButton(root, size, "BuyLivesPopup.OnCloseClick", [popup] { popup->OnCloseClick(); });
    return popup;
}

}  // namespace

void RegisterCampaignPopups()
{
    // The keys are the pop-up classes' own Path constants, so a path is changed in one place.
    PopupRegistry::Register(StartGamePopup::Path, BuildStartGamePopup);
    PopupRegistry::Register(BuyLivesPopup::Path, BuildBuyLivesPopup);
    // The reward box's video ends on the reward pop-up.
    RegisterGetRewardPopup();
}

}  // namespace scene
