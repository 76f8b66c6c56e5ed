#pragma once
#include <cstdint>
#include <functional>

#include "engine/Canvas.h"
#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Text.h"

// The loading screen that covers every switch into a board: a full-screen panel whose bar fills
// over one second before it reveals the target screen. A pass is not cancelled by other
// switches; a board set-up that cancels every tween during a pass leaves the panel up until the
// next pass ends.
class LoadingController : public engine::Component {
public:
    enum class SwitchScene : int32_t { Home = 0, Level = 1, PlayGame = 2 };

    static inline LoadingController* instance = nullptr;

    engine::CanvasGroup* Loading = nullptr;  // its own canvas group, taken when created
    engine::Image* SliderBar = nullptr;      // fill shows the progress
    engine::Text* Percent = nullptr;
    // Reveals the screen the main scene opens on, for target Level. Empty: nothing more shows.
    std::function<void()> showLevelScreen;

    // Becomes the instance and takes its canvas group.
    void Awake() override;
    // Stops being the instance when it still is.
    void OnDestroy() override;

    // Starts a one-second pass towards `switchTo`: the banner hooks, the panel shown, the bar
    // filling; at the end the target is revealed (and the play music starts for PlayGame).
    void ShowLoading(SwitchScene switchTo);
    // Progress `value` (0..1) on the bar and as a rounded percent.
    void OnValueChange(float value);
    // Ends a pass: Home shows the home screen; PlayGame shows the play screen and starts the
    // daily notice's timer; Level resets the play screen as a show does, leaves it hidden (its
    // callers hid it on purpose) and reveals the level screen. Then the panel hides.
    void HideLoading(SwitchScene switchTo);

    // Whether the panel is up.
    bool IsShowing() const;
    std::string DescribeJson() const override;

private:
    void SetPanel(bool shown);
};
