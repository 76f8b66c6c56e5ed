#pragma once
#include <string>

#include "engine/Component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class PlayGameController;

// The first round's rule in one line above the board, with a free pair pointed at: a new player
// learns what may be matched from the board itself. Shown once ("RuleTipSeen" remembers it as
// soon as it shows); the settings can ask for it again. The line goes with the first match, or
// when the round ends or its screen goes.
class RuleTip : public engine::Component {
public:
    static inline const char* SeenKey = "RuleTipSeen";

    PlayGameController* play = nullptr;    // set by the scene
    engine::GameObject* banner = nullptr;  // the line's panel, hidden at rest
    engine::Text* line = nullptr;

    // The line in the game's language.
    static std::string Text();
    // Shows the line and points at a free pair when it was not shown yet and a round with tiles
    // on the board is being played; answers whether it shows.
    bool OfferIfDue();
    // Has the line show again in the next round played (or when the player returns to this one).
    static void ShowAgain();
    // Whether the line is up.
    bool Showing() const;

    void Awake() override;
    // Takes the line away once a pair was matched, or the round is no longer played.
    void Update() override;
    std::string DescribeJson() const override;

private:
    void Hide();
    int tilesAtShow_ = 0;
};
