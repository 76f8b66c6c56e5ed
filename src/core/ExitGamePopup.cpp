#include "core/ExitGamePopup.h"

#include "ads/AdManager.h"
#include "core/PlayGameController.h"
#include "core/PuzzleMatchManager.h"
#include "core/RoundScreens.h"
#include "ui/BackgroundMusic.h"

using roundkit::PlayClick;
using roundkit::PlayScreen;

void ExitGamePopup::OnExitClick()
{
    PlayClick();
    if (PuzzleMatchManager::instance) PuzzleMatchManager::instance->RemoveLife();
    TovrelGames::ad::AdManager::Instance()->hideBanner();
    if (::PlayGameController* play = PlayScreen()) play->OnBackClick();
    if (BackgroundMusic::instance) BackgroundMusic::instance->SwitchMusic("Bgm_LevelScene");
    Close();
}

void ExitGamePopup::OnResumeClick()
{
    if (::PlayGameController* play = PlayScreen()) play->OnPauseClick();
    Close();
}

void ExitGamePopup::OnCloseClick() { OnResumeClick(); }
