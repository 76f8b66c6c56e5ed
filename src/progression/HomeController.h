#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Canvas.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "engine/Toggle.h"

class MapStageController;
namespace TRFramework {
class MapList;
}

// The home screen of the main scene: the play button that opens the level map, the rate and
// more-games links, the sound switch and the gift box that gives hints once every 8 hours with a
// live countdown. Start-up runs its play action at once, so it is seen only on the way back.
class HomeController : public engine::Component {
public:
    static inline HomeController* instance = nullptr;
    static constexpr const char* kNextLevelKey = "next_level";
    // The map always reaches this far, and this far past the frontier.
    static constexpr int kMinMapLevels = 500;
    static constexpr int kMapLevelsAhead = 120;
    // One second in clock ticks, the countdown's step.
    static constexpr int64_t TicksPerSecond = 10'000'000;

    engine::CanvasGroup* Home = nullptr;      // the screen panel, taken when created
    engine::Image* GiftObj = nullptr;         // the gift box button's image
    engine::GameObject* PopUpGift = nullptr;  // confirms the received gift
    engine::GameObject* TextTime = nullptr;   // the countdown group under the box
    engine::Text* TimeCountDown = nullptr;
    TRFramework::MapList* mapList = nullptr;
    MapStageController* stage = nullptr;
    engine::Toggle* confirmPoricy = nullptr;  // consent; starts on, or start-up would stop at the tip
    bool IsShowing = false;
    int64_t TimeGift = 0;  // ticks left until the box opens; 0 when no countdown runs
    engine::Image* SoundIcon = nullptr;
    engine::GameObject* NotiDaily = nullptr;
    engine::GameObject* NotiTrophy = nullptr;
    std::string privacyPolicyUrl;  // setting: the privacy-policy page

    // Starts the red-packet and rob features with the current game configuration; set by the
    // scene (the feature lives above this folder). Empty: nothing.
    std::function<void()> startRewards;
    // Open the screens the settings, theme, trophy and daily buttons name; set by the scene once
    // those screens exist (until then the buttons stay out of the scene).
    std::function<void()> showSetting, showTheme, showTrophy, showDaily;
    // Runs after each ShowHome (the daily gift's offer). Empty: nothing.
    std::function<void()> onShown;

    // Becomes the instance and takes its canvas group.
    void Awake() override;
    void OnDestroy() override;
    // Regaining focus recomputes the gift box from the stored moment.
    void OnApplicationFocus(bool focused) override;
    std::string DescribeJson() const override;

    // Shows the screen: the sound icon, the gift box and its countdown, the banner hook.
    void ShowHome();
    // Hides the screen, stops the countdown and records Home as the screen left.
    void HideHome();
    // The play button: without consent only the tip "请先同意隐私政策"; else the map is built,
    // the reward features start and the stage screen shows.
    void OnPlayClick();
    // Hides this screen and shows the stage screen.
    void LoadLevel();
    // Builds the level map for the frontier ("next_level", 0 reads as 1) and places it.
    void MapListInit();
    // Refreshes the visible map entries and re-centres the map on the stored frontier.
    void RenderList();

    // The settings, theme, trophy and daily buttons: click sound, hide the screen showing, then
    // the target screen when the scene wired one.
    void OnSettingClick();
    void OnThemeClick();
    void OnTrophyClick();
    void OnDailyClick();
    // Open SceneManager's RateURL / MoreGameURL in the browser (nothing when empty).
    void OnRateClick();
    void OnMoreGameClick();
    // The video hook (no effect) and the click sound.
    void OnAdsClick();
    // Flips the sound effects, sets their volume to match and redraws the icon.
    void OnSoundClick();
    // The icon white while effects are on, grey while off.
    void CheckSoundIcon();

    // The box ready when its stored moment has passed; otherwise waiting with the countdown.
    void handleCheckCoolDown();
    // Restarts the once-a-second countdown from the stored moment.
    void handleCountDown();
    // One second less; at 0 the box turns ready.
    void countDown();
    // Stops the countdown and clears the remaining time.
    void cancelCountDown();
    // The box: a hint gift, the next opening 8 hours away, the confirming pop-up.
    void OnGiftClick();
    // The pop-up's OK: hides it and starts the countdown.
    void onButtonPopUpGiftClick();
    // Opens the privacy-policy page.
    void OpenPolicyUrl();

    // "{0}h{1}m{2}s" of `ticks` (whole hours, minutes, seconds).
    static std::string FormatCountDown(int64_t ticks);

private:
    // The stored frontier ("next_level"), level 1 while none is stored.
    static int StoredFrontier();
    // Starts the map at the frontier `now`, walking or jumping from the level last started.
    void PlaceMap(int now);
    engine::Routine JumpAfterFrame(int pre, int now);
    // Hides the home screen when it shows, else the stage screen.
    void HideCurrentScreen();
    void SetGiftReady(bool ready);
    void WriteCountDown();
    void SetPanel(bool shown);
};
