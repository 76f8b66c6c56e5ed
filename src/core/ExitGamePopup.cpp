#include "core/ExitGamePopup.h"

#include "ads/AdManager.h"
#include "core/PlayGameController.h"
#include "core/PuzzleMatchManager.h"
#include "core/RoundScreens.h"
#include "core/RoundStore.h"
#include "ui/BackgroundMusic.h"

using roundkit::PlayScreen;

void ExitGamePopup::OnExitClick()
{
    // The play screen's back action plays its own button sound.
    if (PuzzleMatchManager::instance) PuzzleMatchManager::instance->RemoveLife();
    // Left on purpose and paid for with a life: the round is not offered back at the next start.
    roundstore::Drop();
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

void ExitGamePopup::OnCloseClick()
{
    // Closing without a choice counts as resuming, so the round does not stay paused with no
    // pop-up over it.
    OnResumeClick();
}

void ExitGamePopup::OnBackAction()
{
    OnResumeClick();
}
