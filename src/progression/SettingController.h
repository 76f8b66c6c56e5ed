#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Resources.h"

class HomeController;
class MapStageController;
class PlayGameController;
class RuleTip;
class ThemeBackground;

// The settings screen: four on/off rows, music ("BG_SOUND"), sound effects ("EFFECT_SOUND"), light
// ("LIGHT") and the play screen's shuffle button ("SHUFFLE"). Each row shows an on and an off
// pill; the chosen one is bright and the other greyed. Opened from the home screen or from a round.
class SettingController : public engine::Component {
public:
    static inline SettingController* instance = nullptr;
    static constexpr int kRows = 4;

    std::shared_ptr<const engine::Sprite> On, Off, OnDisable, OffDisable;
    // The on image and the off image of row r at 2r and 2r + 1.
    std::vector<engine::Image*> OnOffSetting;
    engine::CanvasGroup* MainCanvas = nullptr;
    bool isPlayGame = false;  // opened from the play screen

    // Collaborators set in the scene: where the back button leads, and the picture the light dims.
    PlayGameController* play = nullptr;
    HomeController* home = nullptr;
    MapStageController* stage = nullptr;
    ThemeBackground* background = nullptr;
    RuleTip* rule = nullptr;  // the first round's rule line on the play screen

    void Awake() override;
    // Applies the stored music and effect switches to the volumes.
    void Start() override;
    void OnDestroy() override;
    std::string DescribeJson() const override;

    // Shows the screen (`playing`: opened from a round) with the rows drawn from the switches.
    void ShowSetting(bool playing);
    // Hides the screen.
    void HideSetting();
    // Draws the four rows from the switches.
    void CheckDefault();
    // value true: `on` bright, `off` greyed; false: `on` greyed, `off` bright.
    void CheckSetting(engine::Image* on, engine::Image* off, bool value);
    // Flips row `index`: 0 music (and the sound effects with it), 1 effects, 2 light, any other
    // the shuffle button; the click sound plays last, at the new effect volume.
    void OnChangeSetting(int index);
    // Click sound, hides; back to the round it came from (shuffle button refreshed, the clock
    // running again), else the stage screen when the player came from it, else the home screen.
    void OnBackClick();
    // The first round's rule once more: opened from a round, back to it with the rule shown at
    // once; else it shows in the next round played, as a tip says.
    void OnShowRuleClick();

private:
    void DrawRow(int row, bool value);
    void ApplyEffects(bool on);
};
