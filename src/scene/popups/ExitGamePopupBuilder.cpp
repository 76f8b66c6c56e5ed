/*
 * Builds the pop-up that asks before a level is left, and registers it together with the other
 * pop-ups of a round. The panel only lays out the message and three buttons; each press goes to a
 * method of ExitGamePopup, which decides what happens. The other three builders come from
 * RoundPopupsBuilder.h.
 */
#include "config/Lang.h"
#include "core/ContinuePopup.h"
#include "core/ExitGamePopup.h"
#include "core/InGameSettingsPopup.h"
#include "core/WinPopup.h"
#include "scene/RoundBuilders.h"
#include "scene/RoundLook.h"
#include "scene/SceneKit.h"
#include "scene/popups/RoundPopupsBuilder.h"
#include "ui/PopupRegistry.h"

namespace scene {

using engine::GameObject;
using namespace roundlook;
using TovrelGames::i18n::Lang;

Popup* BuildExitGamePopup(GameObject* parent)
{
    GameObject* root = Panel("ExitGamePopup", parent, {0, 0}, {760, 640}, Lang::Text("Leave Level?"));
    AddCloseAnimation(root);
    // Added before the buttons because their listeners capture this pointer.
    auto* popup = root->AddComponent<ExitGamePopup>();

    kit::Label("Message", root, Lang::Text("If you leave now, you will lose a life."), {0, 120}, {640, 130}, 42,
               kBrown);
    kit::SpriteButton("Exit", root, "button_red", Lang::Text("Exit"), {-170, -80}, {300, 126},
                      "ExitGamePopup.OnExitClick", [popup] { popup->OnExitClick(); });
    kit::SpriteButton("Resume", root, "button_green", Lang::Text("Resume"), {170, -80}, {300, 126},
                      "ExitGamePopup.OnResumeClick", [popup] { popup->OnResumeClick(); });
    // Half the panel is 380 by 320, so a button of 110 centred here sticks out of the corner by 15
    // and 35.
    kit::SpriteButton("Close", root, "close", "", {340, 300}, {110, 110}, "ExitGamePopup.OnCloseClick",
                      [popup] { popup->OnCloseClick(); });
    return popup;
}

void RegisterRoundPopups()
{
    PopupRegistry::Register(WinPopup::Path, BuildWinPopup);
    PopupRegistry::Register(InGameSettingsPopup::Path, BuildInGameSettingsPopup);
    PopupRegistry::Register(ExitGamePopup::Path, BuildExitGamePopup);
    PopupRegistry::Register(ContinuePopup::Path, BuildContinuePopup);
}

}  // namespace scene
