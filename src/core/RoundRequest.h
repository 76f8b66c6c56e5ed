#pragma once
#include <cstdint>
#include <optional>

#include "core/SavedRound.h"

// What a round plays, handed as a value from whoever starts it (the map's start pop-up, a level
// page, the win screen, the daily screen, the continue pop-up, the command line, the driver) to
// the one operation that starts rounds (LevelStart::Start) and on to the play screen's InitTable.
// Nothing about the round is read back from the game state.
struct RoundRequest {
    enum class Mode : int32_t { Campaign = 0, Daily = 2 };  // the values of SceneManager::GameMode
    enum class Reveal { Loading, AtOnce };

    Mode mode = Mode::Campaign;
    // Campaign: the real level, whose layout is dealt and whose progress record the win stores.
    int level = 1;
    // Campaign: the number the player saw on the map (a faker level's N; 0: the real level).
    int shownLevel = 0;
    // Campaign: the win screen's level for its hint ladder and page logic (0: the real level).
    int levelForView = 0;
    // The win screen's Next: the stage screen's page follows the new level (PreLastLevel).
    bool followsOn = false;
    // Daily: the day played, as year and day of the year.
    int dailyYear = 0, dailyDay = 0;
    // A round kept from an earlier start, set up again in place of a new deal.
    std::optional<SavedRound> saved;
    // The deal's random seed; none: the game's generator draws it.
    std::optional<uint64_t> seed;
    // The tile style 0..6 the board is drawn with; none: the player's choice ("TILES") as the
    // round starts, filled in by LevelStart. A kept board keeps its own.
    std::optional<int> tileSet;
    // How the play screen comes up: behind the one-second loading pass, or at once (the win
    // pop-up's retry).
    Reveal reveal = Reveal::Loading;

    // Campaign level `level` as the map shows it: displayed and real number alike.
    static RoundRequest Campaign(int level);
    // The daily challenge of day `dayOfYear` (1-based) of `year`.
    static RoundRequest Daily(int year, int dayOfYear);
    // The kept round `round`, selected as it was when it was kept.
    static RoundRequest Resume(const SavedRound& round);

    // The number the map showed for the level (the faker level's N): shownLevel, or the real level.
    int ShownLevel() const { return shownLevel > 0 ? shownLevel : level; }
    // levelForView, or the real level.
    int LevelForView() const { return levelForView > 0 ? levelForView : level; }
    bool IsDaily() const { return mode == Mode::Daily; }
    // The same round dealt afresh (retry): no kept board, the same level or day and seed, the
    // tile style the player chose by then.
    RoundRequest Again() const;
};
