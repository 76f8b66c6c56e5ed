#include "core/RuleTip.h"

#include <nlohmann/json.hpp>

#include "config/Lang.h"
#include "core/PlayGameController.h"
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
    if (!play || !play->IsShowing || play->CurrentStatus != PlayGameController::GameStatus::Normal ||
        play->Board().TilesOnBoard() == 0 || !banner)
        return false;
    engine::Preferences::SetInt(SeenKey, 1);
    if (line) line->SetText(Text());
    banner->SetActive(true);
    banner->SetAsLastSibling();
    tilesAtShow_ = play->Board().TilesOnBoard();
    play->PointAtFreePair();
    return true;
}

void RuleTip::ShowAgain()
{
    engine::Preferences::DeleteKey(SeenKey);
}

bool RuleTip::Showing() const
{
    return banner && banner->activeSelf();
}

void RuleTip::Update()
{
    if (!Showing()) return;
    const bool played = play && play->IsShowing && play->CurrentStatus != PlayGameController::GameStatus::Win &&
                        play->CurrentStatus != PlayGameController::GameStatus::Lose;
    if (!played || play->Board().TilesOnBoard() < tilesAtShow_) Hide();
}

void RuleTip::Hide()
{
    if (banner) banner->SetActive(false);
}

std::string RuleTip::DescribeJson() const
{
    return nlohmann::json{{"showing", Showing()}, {"seen", engine::Preferences::HasKey(SeenKey)}}.dump();
}
