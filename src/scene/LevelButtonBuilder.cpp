#include <cmath>
#include <string>

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "progression/LevelButton.h"
#include "scene/CampaignBuilders.h"
#include "scene/SceneKit.h"

namespace scene {

using engine::GameObject;

namespace {

// The disc of the button art sits a little above the middle of its 160 x 170 picture.
constexpr engine::Vec2 kDiscCentre{0, 9};

// The frontier's glow: a soft halo that breathes for as long as it is shown. An animator rather
// than a tween, so a copied button breathes too.
GameObject* BuildShine(GameObject* parent)
{
    engine::Image* glow = kit::Picture("ShineAnimation", parent, "UI/glow", kDiscCentre, {210, 210}, {1, 1, 1, 0});
    glow->color = {1, 0.92f, 0.45f, 0.6f};
    glow->gameObject()->AddComponentWith<engine::Animator>([](engine::Animator& a) {
        engine::Animator::State breathe;
        breathe.length = 1.6f;
        breathe.loop = true;
        breathe.pose = [](GameObject& obj, float t) {
            const float wave = 0.5f - 0.5f * std::cos(t * 2 * 3.14159265f);
            obj.SetLocalScale(0.92f + 0.16f * wave);
            if (auto* image = obj.GetComponent<engine::Image>()) image->color.a = 0.35f + 0.4f * wave;
        };
        a.states["Shine"] = breathe;
        a.defaultState = "Shine";
    });
    return glow->gameObject();
}

}  // namespace

LevelButton* BuildLevelButton(GameObject* parent, engine::Vec2 pos)
{
    GameObject* root = kit::Node("LevelButton", parent, pos, {160, 170});
    GameObject* shine = BuildShine(root);

    GameObject* face = kit::Node("Face", root, {0, 0}, {160, 170});
    auto* faceImage = face->AddComponentWith<engine::Image>([](engine::Image& img) {
        img.sprite = kit::SpriteOrNull("UI/level_button_locked");
        img.preserveAspect = true;
    });

    engine::Text* number = kit::Label("NumLevel", root, "1", {kDiscCentre.x, kDiscCentre.y + 2}, {130, 80}, 50,
                                      {1, 1, 1, 1}, engine::TextAnchor::MiddleCenter, true);

    // Three slots in an arc over the button, the middle one raised.
    GameObject* stars = kit::Node("Stars", root, {0, 100}, {170, 70});
    const engine::Vec2 places[] = {{-52, -8}, {0, 6}, {52, -8}};
    GameObject* slots[3] = {};
    for (int i = 0; i < 3; ++i) {
        engine::Image* slot = kit::Picture("Star" + std::to_string(i + 1), stars, "UI/star_off", places[i], {54, 54},
                                           {0.6f, 0.6f, 0.6f, 1});
        slot->preserveAspect = true;
        slots[i] = slot->gameObject();
    }

    // The button before the level button: the level button binds its tap to it when it wakes.
    root->AddComponentWith<engine::Button>([&](engine::Button& b) { b.targetGraphic = faceImage; });
    return root->AddComponentWith<LevelButton>([&](LevelButton& lb) {
        lb.currentButtonSprite = kit::SpriteOrNull("UI/level_button_current");
        lb.playedButtonSprite = kit::SpriteOrNull("UI/level_button");
        lb.lockedButtonSprite = kit::SpriteOrNull("UI/level_button_locked");
        lb.yellowStarSprite = kit::SpriteOrNull("UI/star_on");
        lb.buttonImage = faceImage;
        lb.numLevelText = number;
        lb.star1 = slots[0];
        lb.star2 = slots[1];
        lb.star3 = slots[2];
        lb.shineAnimation = shine;
    });
}

}  // namespace scene
