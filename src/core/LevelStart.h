#pragma once
#include <string>

#include "core/RoundRequest.h"

// The one door into a round: every start, restart and continuation of a board (the map's start
// pop-up, the level pages, the win screen's Next and retry, the pause and lose panels' retry, the
// daily screen, the continue pop-up, `--level N` and the driver's `level N`) hands its request
// here. The request is checked once, here, and refused with its reason; a request that passes
// selects its level or day on the game state, sets the board up and brings the play screen in.
class LevelStart {
public:
    // Starts the round `request` asks for. Refuses (false, `why` set, nothing changed, the refusal
    // logged) a scene without its screens, a campaign level outside 1..Config.MaxLevel or without
    // a progress record, a level whose layout is missing or damaged (toasted too), a daily day
    // outside its year, a tile style outside 0..6, or a kept round that no longer fits its layout.
    // A request without a tile style is drawn with the player's choice at this moment.
    static bool Start(const RoundRequest& request, std::string* why = nullptr);
    // Whether Start would take `request`; `why` says why not. Nothing is shown or logged.
    static bool Check(const RoundRequest& request, std::string* why);
    // Campaign level `level`, shown as `shown` (a faker level's own number; 0: the real one), as
    // the map's button and start pop-up would start it, with the pop-up's click, log line and
    // "level_start" event naming the shown number (the command line, the driver, the win's Next).
    static bool StartCampaignLevel(int level, std::string* why = nullptr, int shown = 0);
    // The campaign `request` started the same way.
    static bool StartCampaignLevel(const RoundRequest& request, std::string* why = nullptr);
};
