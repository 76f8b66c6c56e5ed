/*
 * Decides when the rate dialog is due and carries out its three answers, with the answer and the
 * round count kept in preferences so that both outlast the session.
 */
#include "core/RateGameController.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "ui/PlaySound.h"
#include "ui/SoundManager.h"

std::string RateGameController::StoreUrl()
{
    return "market://details?id=" + engine::Application::identifier;
}

bool RateGameController::CountShowRate(bool isShowRate)
{
    if (engine::Preferences::GetInt(kRateDataKey, 0) != 0) return false;
    // Capped on reading: three false calls take the count from 0 to 3, a fourth stores 4, and that
    // reads as 3 again. A true call then still finds the prompt due and sets the count to 0.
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
    PlaySound(SoundManager::Click);
    engine::Application::OpenURL(StoreUrl());
    engine::Preferences::SetInt(kRateDataKey, 1);
    Hide();
}

void RateGameController::OnRemindMeLater()
{
    PlaySound(SoundManager::Click);
    engine::Preferences::SetInt(kRateDataKey, 0);
    engine::Preferences::SetInt(kLevelRatingKey, 0);
    Hide();
}

void RateGameController::DontAskAgain()
{
    PlaySound(SoundManager::Click);
    engine::Preferences::SetInt(kRateDataKey, 1);
    Hide();
}

void RateGameController::Hide()
{
    if (gameObject()) gameObject()->SetActive(false);
}
