/*
 * Assembles the offer to resume a round: a panel with a closing animation, a ContinuePopup
 * component, and a title and felt-backed preview that start empty and are handed to that component
 * as pointers. Both buttons call back into it.
 */
#include "config/Lang.h"
#include "core/ContinuePopup.h"
#include "scene/RoundLook.h"
#include "scene/SceneKit.h"
#include "scene/popups/RoundPopupsBuilder.h"

namespace scene {

using engine::GameObject;
using namespace roundlook;

Popup* BuildContinuePopup(GameObject* parent)
{
    // Read once per build, so a pop-up already built keeps its wording; any value other than "cn"
    // gives English.
    const bool chinese = TovrelGames::i18n::Lang::Instance().Language() == "cn";
    GameObject* root = Panel("ContinuePopup", parent, {0, 0}, {880, 1000}, chinese ? "欢迎回来" : "Welcome Back");
    AddCloseAnimation(root);
    auto* popup = root->AddComponent<ContinuePopup>();

    popup->titleText =
        kit::Label("Offer", root, "", {0, 330}, {800, 90}, 44, kBrown, engine::TextAnchor::MiddleCenter, true);
    // The board's picture on a piece of the table's felt.
    engine::Image* felt = kit::Picture("Table", root, "UI/panel_inner", {0, 20}, {720, 520}, {0.12f, 0.3f, 0.22f, 1});
    felt->type = engine::Image::Type::Sliced;
    felt->sliceBorder = 30;
    felt->color = {0.16f, 0.42f, 0.3f, 1};
    popup->preview = kit::Node("Preview", felt->gameObject(), {0, 0}, {660, 470});
    // Must match the Preview node's size. Inside the 720 by 520 felt it leaves 30 at each side and
    // 25 above and below.
    popup->previewSize = {660, 470};

    kit::SpriteButton("Continue", root, "button_green", chinese ? "继续" : "Continue", {190, -370}, {320, 126},
                      "ContinuePopup.OnContinueClick", [popup] { popup->OnContinueClick(); });
    kit::SpriteButton("Decline", root, "button_orange", chinese ? "不了" : "No, thanks", {-190, -370}, {320, 126},
                      "ContinuePopup.OnDeclineClick", [popup] { popup->OnDeclineClick(); });
    return popup;
}

}  // namespace scene
