#pragma once
#include <optional>

#include "core/SavedRound.h"

// The round in progress kept under one preference key, written through at once so that a game
// killed at any moment finds it on its next start.
namespace roundstore {

// Keeps `round` in place of whatever was kept.
void Write(const SavedRound& round);
// Forgets the kept round (won, declined, replaced by another board, or unreadable).
void Drop();
// Whether a round is kept (read or not).
bool Has();
// The kept round; nullopt when there is none. A kept text that does not read back is dropped
// with a log line naming why.
std::optional<SavedRound> Read();

}  // namespace roundstore
