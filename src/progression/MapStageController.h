#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"

namespace TRFramework {
class MapList;
}
class MapTemplateController;

// The stage screen the home screen's play button opens: it hosts the scrolling level map, the
// top bar (back, sound, music, won levels) and the world cards, one per block of campaign levels.
// The cards are made on the first show and redrawn on every show.
class MapStageController : public engine::Component {
public:
    static inline MapStageController* instance = nullptr;

    engine::CanvasGroup* Main = nullptr;     // the screen panel
    engine::GameObject* Template = nullptr;  // the world card prototype (inactive)
    engine::GameObject* MapBox = nullptr;    // parent of the cards
    std::vector<MapTemplateController*> AllTemplate;
    engine::Text* Lobster = nullptr;  // number of won campaign levels
    bool IsShowing = false;
    engine::GameObject* PopupBlock = nullptr;  // "this world is still locked"
    engine::Image* SoundIcon = nullptr;
    engine::GameObject* NotiDaily = nullptr;   // kept from the scene; not driven
    engine::GameObject* NotiTrophy = nullptr;  // kept from the scene; not driven
    TRFramework::MapList* mapList = nullptr;   // the map this screen hosts
    engine::GameObject* Worlds = nullptr;      // the layer of the world cards over the map
    // Shows the home screen (set by the scene, so this screen does not include it). Empty: nothing.
    std::function<void()> showHome;
    // Opens the level pages for the world just chosen (set by the scene). Empty: nothing.
    std::function<void()> showLevels;
    // Runs after each ShowMap (the daily gift's offer). Empty: nothing.
    std::function<void()> onShown;

    // Becomes the instance.
    void Awake() override;
    // Stops being the instance when it still is.
    void OnDestroy() override;

    // Refreshes the sound icon, shows the panel, makes the cards once, redraws them, hides PopupBlock.
    void ShowMap();
    // Hides the panel and records Map as the screen the player left.
    void HideMap();
    // One card per world name from Template under MapBox, each drawn for its index.
    void initMap();
    // Redraws every card and writes the number of won levels into Lobster.
    void ReloadMap();
    // The back button and the system back key: hides this screen and shows the home screen.
    void OnBackClick();
    // Shows / hides the locked-world notice.
    void OnShowBlock();
    void OnHideBlock();
    // Flips the sound effects, stores the state in "sound_enabled", applies the effect volume.
    void OnSoundClick();
    // Flips "music_enabled" and mutes or resumes the music.
    void OnMusicClick();
    // The "Worlds" button: redraws the cards and shows their layer over the map.
    void OnWorldsClick();
    // The close button of the world cards.
    void OnCloseWorldsClick();
    // Icon colour: white when sound effects are on, grey when off.
    void CheckSoundIcon();
    // Whether the screen is up.
    bool Showing() const { return IsShowing; }

    std::string DescribeJson() const override;
};
