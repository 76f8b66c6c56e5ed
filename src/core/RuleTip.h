#pragma once
#include <string>

#include "core/board/Board.h"
#include "engine/Component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

// The first round's rule in one line above the board, with a free pair pointed at: a new player
// learns what may be matched from the board itself. Shown once ("RuleTipSeen" remembers it as
// soon as it shows); the settings can ask for it again. The line goes with the first match, or
// when the round ends or its screen goes. It is an in-round tip: with the pause panel's "Hide
// tips" on it is not offered, and turning the switch on takes the line and its pointer away at
// once; only the player's own ask from the settings still shows it.
class RuleTip : public engine::Component {
public:
    static inline const char* SeenKey = "RuleTipSeen";
    // The settings asked for the line again: it shows even with the tips hidden.
    static inline const char* AskedKey = "RuleTipAsked";

    // What the line reads of the round, and the pointer it may ask for.
    class Host {
    public:
        virtual ~Host() = default;
        virtual const board::Board& Board() const = 0;
        // The play screen shows a round (IsShowing).
        virtual bool ScreenShown() const = 0;
        // The round's status is Normal: neither paused nor over.
        virtual bool RoundRunning() const = 0;
        // The round was won or lost.
        virtual bool RoundEnded() const = 0;
        // The player hid the in-round tips.
        virtual bool TipsHidden() const = 0;
        // Points at a free pair as a hint does, without spending one.
        virtual void PointAtFreePair() = 0;
        // Takes the frames away when they point at a pair for the rule (a paid hint stays).
        virtual void TakeBackPointer() = 0;
    };

    engine::GameObject* banner = nullptr;  // the line's panel, hidden at rest (scene)
    engine::Text* line = nullptr;          // (scene)

    // The round the line is about (the play controller hands itself over; null: never shown).
    void SetHost(Host* host) { host_ = host; }

    // The line in the game's language.
    static std::string Text();
    // Shows the line and points at a free pair when it was not shown yet (or the settings asked
    // for it), the tips are not hidden (unless asked) and a round with tiles on the board is being
    // played; answers whether it shows.
    bool OfferIfDue();
    // Has the line show again in the next round played (or when the player returns to this one),
    // whether or not the tips are hidden: the player asked for it.
    static void ShowAgain();
    // Whether the line is up.
    bool Showing() const;

    void Awake() override;
    // Takes the line away once a pair was matched, the round is no longer played, or the player
    // has just hidden the tips.
    void Update() override;
    std::string DescribeJson() const override;

private:
    void Hide();
    Host* host_ = nullptr;
    int tilesAtShow_ = 0;
    bool hiddenBefore_ = false;  // the tips were hidden at the last look while the line was up
};
