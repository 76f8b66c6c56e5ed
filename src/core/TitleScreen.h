#pragma once
#include "engine/Canvas.h"
#include "engine/Component.h"
#include "engine/Text.h"

class PlayGameController;
class LoadingController;

// The screen the main scene opens on until the level map exists: the logo, the campaign's frontier
// level, the stars earned and a play button that starts the frontier level. It shows itself whenever neither the play screen nor the
// loading screen is up, so leaving a round always lands somewhere the player can go on from.
class TitleScreen : public engine::Component {
public:
    engine::CanvasGroup* Panel = nullptr;
    engine::Text* LevelText = nullptr;  // "LEVEL n" of the frontier level
    engine::Text* StarsText = nullptr;  // the stars earned over the campaign
    ::PlayGameController* PlayGameController = nullptr;
    engine::CanvasGroup* LoadingPanel = nullptr;

    void Update() override;
    // The play button: starts the frontier level (the lowest level not yet won).
    void OnPlayClick();
    // The lowest level not yet won: "next_level" (0 reads as 1), at most Config.MaxLevel.
    static int FrontierLevel();
    // Whether the screen is up.
    bool Shown() const { return shown_; }

private:
    void SetShown(bool shown);
    bool shown_ = false;
    int shownLevel_ = -1;
    int shownStars_ = -1;
};
