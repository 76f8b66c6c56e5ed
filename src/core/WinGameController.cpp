/*
 * Fills the win pop-up and carries out its buttons. InitStar writes the two times and has
 * CheckHint draw the row of level numbers and the hint ladder, both from the SceneManager's
 * current selection. The buttons first take the pop-up and the play screen down through
 * HideScreens, except OnRetryClickHandler, which rebuilds the table in place. OnNextLevel then
 * restarts a daily round or moves the campaign selection on by one level.
 */
#include "core/WinGameController.h"

#include <algorithm>
#include <string>

#include "core/LevelStart.h"
#include "core/LoadingController.h"
#include "core/PlayGameController.h"
#include "core/PuzzleMatchManager.h"
#include "core/RoundScreens.h"
#include "core/RoundTime.h"
#include "core/SceneManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

using roundkit::Load;
using roundkit::NewRound;
using roundkit::PlayClick;
using roundkit::PlayScreen;

namespace {
// Level numbers on a map page run 1..60.
constexpr int kLevelsPerPage = 60;
}  // namespace

void WinGameController::InitStar(int best, int curTime)
{
    if (ScoreText) ScoreText->text = FormatRoundTime(best);
    if (Time) Time->text = FormatRoundTime(curTime);
    CheckHint();
    int view = SceneManager::instance ? SceneManager::instance->LastLevelForView : 0;
    // The last place of a page has no Next; without a SceneManager the view is 0 and the button
    // stays enabled.
    if (NextLevel) NextLevel->interactable = view != kLevelsPerPage;
}

void WinGameController::CheckHint()
{
    SceneManager* game = SceneManager::instance;
    if (HintObj) HintObj->SetActive(true);
    // A daily round has no place in the campaign row, so the ladder is hidden and the border is
    // parked far outside the view.
    if (!game || game->m_GameMode == SceneManager::GameMode::Daily) {
        if (HintObj) HintObj->SetActive(false);
        if (Border) Border->SetLocalPosition({10000, 10000, 10000});
        return;
    }
    int hintLevel = game->GetHintLevel();
    // Every icon goes dark first, or those lit by an earlier call would stay lit.
    for (engine::Image* icon : IconHint)
        if (icon) icon->sprite = Deactive;

    int view = game->LastLevelForView;
    int place = view % 5;
    // View 13 gives place 3 and labels from 11 up; view 10 gives remainder 0, so place 5 and
    // labels from 6 up.
    if (place <= 0) place += 5;  // 0 is the fifth of its group
    for (size_t i = 0; i < CurrentLevel.size(); ++i)
        if (CurrentLevel[i]) CurrentLevel[i]->text = std::to_string(view + static_cast<int>(i) - place + 1);
    if (Border && place - 1 < static_cast<int>(CurrentLevel.size()) && CurrentLevel[place - 1])
        Border->SetPosition(CurrentLevel[place - 1]->gameObject()->position());

    // On an older group than the player's newest, every hint of the ladder is earned.
    bool newestGroup = game->LastLevel / 5 == game->MaxUserLevel / 5;
    // The clamp keeps a stored ladder position from indexing past the icons.
    int lit =
        newestGroup ? std::clamp(hintLevel, 0, static_cast<int>(IconHint.size())) : static_cast<int>(IconHint.size());
    for (int i = 0; i < lit; ++i)
        if (IconHint[i]) IconHint[i]->sprite = Active;
}

void WinGameController::OnNextLevel()
{
    HideScreens();
    SceneManager* game = SceneManager::instance;
    ::PlayGameController* play = PlayScreen();
    // The screens are already hidden here, even when nothing can be started.
    if (!game || !play) return;
    if (game->m_GameMode == SceneManager::GameMode::Daily) {
        PlayClick();
        NewRound();
        play->SetLevel();
        return;
    }
    // The next level as the map shows it, started the way the map's button starts it: it becomes
    // the map's selection, so its win moves the frontier. Past the layouts' end the next number
    // is a faker level, playing its own real level.
    const int next = play->ShownLevel() + 1;
    const int real = PuzzleMatchManager::RealLevelOf(next);
    std::string why;
    if (!LevelStart::StartCampaignLevel(real, &why, next)) {
        PlayClick();
        engine::Log::Warning("WinGameController: no next level (" + why + "); back to the map");
        Load(LoadingController::SwitchScene::Level);
        return;
    }
    // PreLastLevel takes the shown number, not the real level, which differs for a faker level.
    game->PreLastLevel = next;
    // The place on the page runs 1 to 60: level 61 gives 1, level 120 gives 60 rather than 0.
    game->LastLevelForView = next % kLevelsPerPage == 0 ? kLevelsPerPage : next % kLevelsPerPage;
    play->SetLevel();
}

void WinGameController::OnRetryClick()
{
    PlayClick();
    HideScreens();
    NewRound();
}

void WinGameController::OnRetryClickHandler()
{
    PlayClick();
    if (::PlayGameController* play = PlayScreen()) play->InitTable();
    if (LoadingController::instance) LoadingController::instance->HideLoading(LoadingController::SwitchScene::PlayGame);
}

void WinGameController::onButtonHomeClick()
{
    PlayClick();
    HideScreens();
}

void WinGameController::HideScreens()
{
    if (gameObject()) gameObject()->SetActive(false);
    if (::PlayGameController* play = PlayScreen()) play->HidePlayGame();
}

// Points each scene reference at its counterpart in the map; the Active and Deactive sprites are
// left as they are.
void WinGameController::RemapReferences(const engine::CloneMap& map)
{
    ScoreText = map.Map(ScoreText);
    Time = map.Map(Time);
    HintObj = map.Map(HintObj);
    for (auto& icon : IconHint) icon = map.Map(icon);
    for (auto& text : CurrentLevel) text = map.Map(text);
    Border = map.Map(Border);
    NextLevel = map.Map(NextLevel);
}
