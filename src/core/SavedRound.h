#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/board/BoardState.h"
#include "core/board/Layout.h"

// A round in progress as the preferences keep it, so that a game closed (or killed) in the middle
// of a board comes back to the same board: what was being played, the tiles with the undo and
// redo history, the clock with the star bar, and where the board sat on the screen.
struct SavedRound {
    // The preference key, and the version of the text kept under it. A text of another version
    // is not read (it is dropped).
    static inline const char* const Key = "ROUND_SAVE";
    static constexpr int Version = 1;

    int mode = 0;           // SceneManager::GameMode: 0 a campaign level, 2 the daily challenge
    int level = 1;          // campaign level (its progress record)
    int shownLevel = 1;     // the level number shown after "LEVEL "
    int levelForView = 1;   // the win screen's level for its hint ladder
    int selectedLevel = 1;  // the level the map had selected (the win pop-up's bookkeeping)
    int fakerLevel = 1;     // the displayed level it was started as
    int dailyYear = 0;      // the daily challenge's day: year and day of the year
    int dailyDay = 0;
    int indexDaily = 0;                           // the layout the daily board was dealt from
    uint64_t layoutPrint = 0;                     // fingerprint of that layout: a layout that changed is not read back
    int tileSet = 0;                              // tile style in use, 0..6
    int time = 0;                                 // seconds on the clock
    int bonus = 0;                                // the star bar's match bonus
    std::array<bool, 3> stars{true, true, true};  // star bar's stars 1, 2, 3 still lit
    int curShowHint = -1;                         // where the hint walk stands
    float boardScale = 1;                         // the layer containers' scale
    float rootX = 0, rootY = 0;                   // the board root's local position
    board::BoardState board;

    bool operator==(const SavedRound&) const = default;

    // The fingerprint of a layout (its slots in order), to tell a layout that changed.
    static uint64_t PrintOf(const board::Layout& layout);

    // The stored text (JSON).
    std::string Encode() const;
    // Reads a stored text back; nullopt with `why` set when it is not JSON, is of another version,
    // or lacks a field or has one of the wrong type. The board itself is checked when it is set up.
    static std::optional<SavedRound> Decode(const std::string& text, std::string* why);
};
