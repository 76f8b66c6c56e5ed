/*
 * Shows the star total: it reads the stored value once at start, then follows the store through a
 * subscription, whose token tells OnDestroy whether there is one to end.
 */
#include "progression/StarBar.h"

#include <cstdlib>
#include <string>

#include "core/PuzzleMatchManager.h"
#include "core/StarsSystem.h"
#include "engine/Preferences.h"

std::string StarBar::FormatThousands(int value)
{
    // Widened before the sign is dropped, because the smallest int has no positive counterpart of
    // its own type.
    std::string digits = std::to_string(std::llabs(static_cast<long long>(value)));
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // For 12345 the comma goes in at i = 2, where three digits remain.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}

void StarBar::Start()
{
    OnStarsChanged(engine::Preferences::GetInt(StarsSystem::TotalKey, 0));
    PuzzleMatchManager* match = PuzzleMatchManager::instance;
    if (match && match->StartSystem && token_ == 0)
        token_ = match->StartSystem->Subscribe([this](int stars) { OnStarsChanged(stars); });
}

void StarBar::OnDestroy()
{
    PuzzleMatchManager* match = PuzzleMatchManager::instance;
    // The store goes with its manager; with the manager gone there is nothing to leave.
    if (token_ != 0 && match && match->StartSystem) match->StartSystem->Unsubscribe(token_);
    token_ = 0;
}

void StarBar::OnStarsChanged(int stars)
{
    if (numStarText) numStarText->text = FormatThousands(stars);
}

void StarBar::RemapReferences(const engine::CloneMap& map)
{
    numStarText = map.Map(numStarText);
    // With the original's token, the copy would skip its own subscription and end the original's
    // when destroyed.
    token_ = 0;
}
