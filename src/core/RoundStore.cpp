/*
 * Keeps at most one round, as encoded text in the preferences. The presence of the key is the
 * whole state: Write replaces the text, Drop removes the key, and Read decodes it anew on each
 * call.
 */
#include "core/RoundStore.h"

#include <string>

#include "engine/Log.h"
#include "engine/Preferences.h"

namespace roundstore {

void Write(const SavedRound& round)
{
    engine::Preferences::SetString(SavedRound::Key, round.Encode());
}

void Drop()
{
    if (engine::Preferences::HasKey(SavedRound::Key)) engine::Preferences::DeleteKey(SavedRound::Key);
}

bool Has()
{
    return engine::Preferences::HasKey(SavedRound::Key);
}

std::optional<SavedRound> Read()
{
    if (!Has()) return std::nullopt;
    std::string why;
    std::optional<SavedRound> round = SavedRound::Decode(engine::Preferences::GetString(SavedRound::Key), &why);
    if (!round) {
        engine::Log::Warning("RoundStore: the kept round does not read back (" + why + "); it is dropped");
        // With the key gone, the next Read finds nothing and does not log the same damage again.
        Drop();
    }
    return round;
}

}  // namespace roundstore
