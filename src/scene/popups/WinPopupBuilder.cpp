#include <string>

#include "config/Lang.h"
#include "core/PlayGameController.h"
#include "core/RoundScreens.h"
#include "core/WinPopup.h"
#include "engine/Tween.h"
#include "scene/RoundLook.h"
#include "scene/SceneKit.h"
#include "scene/popups/RoundPopupsBuilder.h"

namespace scene {

using engine::GameObject;
using namespace roundlook;
using TovrelGames::i18n::Lang;

namespace {

const engine::Color kWarning{0.78f, 0.12f, 0.1f, 1};

// One star of the pop-up: a glow behind it and four small sparkles twinkling out of step.
GameObject* BuildStar(GameObject* parent, int index, engine::Vec2 pos, float size)
{
    GameObject* star = kit::Node("Star" + std::to_string(index + 1), parent, pos, {size, size});
    Glow("Glow", star, {0, 0}, size * 1.7f, 0.9f + 0.15f * index);
    kit::Picture("Picture", star, "UI/star_on", {0, 0}, {size, size}, kGold)->preserveAspect = true;
    const engine::Vec2 sparkles[] = {{-0.55f, 0.45f}, {0.6f, 0.35f}, {-0.4f, -0.55f}, {0.5f, -0.5f}};
    for (int i = 0; i < 4; ++i) {
        engine::Image* sparkle =
            kit::Picture("Sparkle" + std::to_string(i), star, "UI/glow", {sparkles[i].x * size, sparkles[i].y * size},
                         {size * 0.28f, size * 0.28f});
        sparkle->color = {1, 1, 0.85f, 0.9f};
        engine::Tweens::Fade(sparkle, 0.05f, 0.55f)
            ->SetEase(engine::Ease::InOutSine)
            .SetDelay(0.13f * (i + index))
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    return star;
}

}  // namespace

Popup* BuildWinPopup(GameObject* parent)
{
    GameObject* root = Panel("WinPopup", parent, {0, 0}, {820, 800}, Lang::Text("Well Done!"));
    AddCloseAnimation(root);
    auto* popup = root->AddComponent<WinPopup>();
    // Every won round counts towards the rate prompt; the play screen shows it when the next round is up.
    popup->onOpen.AddListener("PlayGameController.OnShowRate", [] {
        if (auto* play = roundkit::PlayScreen()) play->OnShowRate(false);
    });

    GameObject* stars = kit::Node("Stars", root, {0, 110}, {700, 260});
    // The middle star sits higher and larger, as on a podium.
    popup->starImages = {BuildStar(stars, 0, {-210, -20}, 170), BuildStar(stars, 1, {0, 30}, 210),
                         BuildStar(stars, 2, {210, -20}, 170)};

    kit::Label("TimeCaption", root, Lang::Text("Time"), {0, -80}, {400, 60}, 40, kBrown,
               engine::TextAnchor::MiddleCenter, true);
    popup->timeText = kit::Label("TimeText", root, "00 : 00", {0, -145}, {400, 90}, 70, kBrown,
                                 engine::TextAnchor::MiddleCenter, true);
    // Shown only when the win could not be written to the disk.
    popup->notSavedText =
        kit::Label("NotSaved", root, "", {0, -206}, {740, 44}, 28, kWarning, engine::TextAnchor::MiddleCenter, true);
    popup->notSavedText->bestFit = true;
    popup->notSavedText->minSize = 16;
    popup->notSavedText->gameObject()->SetActive(false);

    // Next is what a winner wants: the big button in the middle, under the label the N key presses.
    popup->nextButton = kit::SpriteButton("Next", root, "button_green", Lang::Text("Next"), {0, -305}, {350, 150},
                                          "WinGameController.OnNextLevel", [popup] { popup->OnNextClick(); });
    kit::SpriteButton("Retry", root, "button_orange", Lang::Text("Retry"), {-290, -305}, {200, 112},
                      "WinPopup.OnRetryClick", [popup] { popup->OnRetryClick(); });
    kit::SpriteButton("Home", root, "button_blue", Lang::Text("Home"), {290, -305}, {200, 112},
                      "WinPopup.onButtonHomeClick", [popup] { popup->onButtonHomeClick(); });
    return popup;
}

}  // namespace scene
