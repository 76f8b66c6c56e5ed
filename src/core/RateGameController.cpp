/*
 * Runs the rate prompt from two stored numbers, an answered flag and a round count. CountShowRate
 * advances or uses up the count while the flag is 0, and the dialog's buttons write the flag, and
 * for a reminder also the count, before they hide it.
 */
#include "core/RateGameController.h"

#include <algorithm>

#include "core/RoundSounds.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"

using roundkit::PlayClick;

std::string RateGameController::StoreUrl()
{
    return "market://details?id=" + engine::Application::identifier;
}

bool RateGameController::CountShowRate(bool isShowRate)
{
    if (engine::Preferences::GetInt(kRateDataKey, 0) != 0) return false;
    // The cap makes a stored 4 count as 3, so rounds played past the third still lead to the
    // dialog and the stored number stops at 4.
    int counted = std::min(engine::Preferences::GetInt(kLevelRatingKey, 0), 3);
    if (counted == 3 && isShowRate) {
        engine::Preferences::SetInt(kLevelRatingKey, 0);
        return true;
    }
    if (!isShowRate) engine::Preferences::SetInt(kLevelRatingKey, counted + 1);
    return false;
}

void RateGameController::OnRateNow()
{
    PlayClick();
    engine::Application::OpenURL(StoreUrl());
    engine::Preferences::SetInt(kRateDataKey, 1);
    Hide();
}

void RateGameController::OnRemindMeLater()
{
    PlayClick();
    // The flag has to be 0 as well as the count, because CountShowRate returns at once on any
    // other value.
    engine::Preferences::SetInt(kRateDataKey, 0);
    engine::Preferences::SetInt(kLevelRatingKey, 0);
    Hide();
}

void RateGameController::DontAskAgain()
{
    PlayClick();
    engine::Preferences::SetInt(kRateDataKey, 1);
    Hide();
}

void RateGameController::Hide()
{
    if (gameObject()) gameObject()->SetActive(false);
}
