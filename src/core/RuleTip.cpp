/*
 * Shows the one-line rule above the board and takes it away again. OfferIfDue tests the stored
 * keys and the host's round, then records the tile count and the tips switch; Update compares
 * later frames with both to decide when to hide the line.
 */
#include "core/RuleTip.h"

#include <nlohmann/json.hpp>

#include "config/Lang.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/Text.h"

std::string RuleTip::Text()
{
    return TovrelGames::i18n::Lang::Instance().translate("RuleTip");
}

void RuleTip::Awake()
{
    if (banner) banner->SetActive(false);
}

bool RuleTip::OfferIfDue()
{
    if (Showing() || engine::Preferences::HasKey(SeenKey)) return false;
    if (!host_ || !host_->ScreenShown() || !host_->RoundRunning() || host_->Board().TilesOnBoard() == 0 || !banner)
        return false;
    const bool asked = engine::Preferences::HasKey(AskedKey);
    hiddenBefore_ = host_->TipsHidden();
    // The seen key is not yet written here, so a line held back by hidden tips can still be
    // offered later.
    if (hiddenBefore_ && !asked) return false;
    // Marks the line as shown and uses up the player's request together, so one request gives one
    // showing.
    engine::Preferences::SetInt(SeenKey, 1);
    engine::Preferences::DeleteKey(AskedKey);
    if (line) line->SetText(Text());
    banner->SetActive(true);
    banner->SetAsLastSibling();
    tilesAtShow_ = host_->Board().TilesOnBoard();
    host_->PointAtFreePair();
    return true;
}

void RuleTip::ShowAgain()
{
    engine::Preferences::DeleteKey(SeenKey);
    engine::Preferences::SetInt(AskedKey, 1);
}

bool RuleTip::Showing() const
{
    return banner && banner->activeSelf();
}

void RuleTip::Update()
{
    if (!Showing()) return;
    const bool played = host_ && host_->ScreenShown() && !host_->RoundEnded();
    // A count below the one at showing means tiles were matched: 144 at showing and 142 now hides
    // the line. The played test comes first because it also covers a null host.
    if (!played || host_->Board().TilesOnBoard() < tilesAtShow_) {
        Hide();
        return;
    }
    // Only the switch turned on takes the line away: a line the player asked for while the tips
    // were hidden stays.
    const bool hidden = host_->TipsHidden();
    const bool justHidden = hidden && !hiddenBefore_;
    hiddenBefore_ = hidden;
    if (justHidden) {
        Hide();
        host_->TakeBackPointer();
    }
}

void RuleTip::Hide()
{
    if (banner) banner->SetActive(false);
}

std::string RuleTip::DescribeJson() const
{
    return nlohmann::json{{"showing", Showing()}, {"seen", engine::Preferences::HasKey(SeenKey)}}.dump();
}
