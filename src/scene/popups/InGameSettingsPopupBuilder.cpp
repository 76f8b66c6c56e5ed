/*
 * Builds the in-round settings pop-up with sound and music toggles above exit and cancel buttons.
 * The component and the buttons need each other, so wiring takes two stages: the component is
 * created with its sprites, the buttons capture its pointer, and then the icon pointers are handed
 * back to it.
 */
#include "core/InGameSettingsPopup.h"
#include "engine/Button.h"
#include "scene/RoundLook.h"
#include "scene/SceneKit.h"
#include "scene/popups/RoundPopupsBuilder.h"

namespace scene {

using engine::GameObject;
using namespace roundlook;

Popup* BuildInGameSettingsPopup(GameObject* parent)
{
    GameObject* root = Panel("InGameSettingsPopup", parent, {0, 0}, {760, 760}, "Settings");
    AddCloseAnimation(root);
    auto* popup = root->AddComponentWith<InGameSettingsPopup>([](InGameSettingsPopup& p) {
        // Each sprite may be null when its art is missing, so code that swaps the icons has to
        // cope with that.
        p.soundOn = kit::SpriteOrNull("UI/sound");
        p.soundOff = kit::SpriteOrNull("UI/sound_off");
        p.musicOn = kit::SpriteOrNull("UI/music");
        p.musicOff = kit::SpriteOrNull("UI/music_off");
    });

    engine::Button* sound = kit::SpriteButton("Sound", root, "sound", "", {-150, 150}, {170, 170},
                                              "InGameSettingsPopup.OnSoundClick", [popup] { popup->OnSoundClick(); });
    kit::Label("SoundCaption", root, "Sound", {-150, 30}, {260, 60}, 42, kBrown, engine::TextAnchor::MiddleCenter,
               true);
    engine::Button* music = kit::SpriteButton("Music", root, "music", "", {150, 150}, {170, 170},
                                              "InGameSettingsPopup.OnMusicClick", [popup] { popup->OnMusicClick(); });
    kit::Label("MusicCaption", root, "Music", {150, 30}, {260, 60}, 42, kBrown, engine::TextAnchor::MiddleCenter, true);
    // Unset until here, so the component cannot use its icons while it is being created. Both
    // buttons start with the "on" picture whatever the current setting is.
    popup->soundIcon = sound->targetGraphic;
    popup->musicIcon = music->targetGraphic;

    kit::SpriteButton("Exit", root, "button_red", "Exit", {0, -110}, {420, 140}, "InGameSettingsPopup.OnExitClick",
                      [popup] { popup->OnExitClick(); });
    kit::SpriteButton("Cancel", root, "button_green", "Cancel", {0, -260}, {420, 140},
                      "InGameSettingsPopup.OnCancelClick", [popup] { popup->OnCancelClick(); });
    return popup;
}

}  // namespace scene
