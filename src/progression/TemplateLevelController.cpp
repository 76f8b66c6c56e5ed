#include "progression/TemplateLevelController.h"

#include <fmt/format.h>

#include <string>

#include "core/LoadingController.h"
#include "core/PlayGameController.h"
#include "core/PuzzleMatchManager.h"
#include "core/SceneManager.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "ui/SoundManager.h"

void TemplateLevelController::InitData(const MapData& data)
{
    CurrentData = data;
    hasData = true;
    level = data.Level % 60;
    if (level == 0) level = 60;

    for (engine::Image* digit : LevelName) {
        if (!digit) continue;
        digit->sprite = nullptr;
        digit->gameObject()->SetActive(false);
    }
    // Every fifth level carries a gift until it is cleared.
    if (Gift) Gift->color = {1, 1, 1, data.Level % 5 == 0 && data.Score == 0 ? 1.0f : 0.0f};

    const std::string digits = std::to_string(level);
    for (size_t j = 0; j < digits.size() && j < LevelName.size(); ++j) {
        size_t digit = size_t(digits[j] - '0');
        if (!LevelName[j] || digit >= LevelNumber.size()) continue;
        LevelName[j]->sprite = LevelNumber[digit];
        LevelName[j]->gameObject()->SetActive(true);
    }

    const bool cleared = !data.IsLock && data.Score > 0;
    if (BgLevel) BgLevel->color = {1, 1, 1, data.IsLock ? 1.0f : 0.0f};
    if (Star) Star->gameObject()->SetActive(cleared);
    if (BestTime) BestTime->text = cleared ? fmt::format("{:02} : {:02}", data.Score / 60, data.Score % 60) : "";
}

void TemplateLevelController::OnThisLevelClick()
{
    if (SoundManager::instance) SoundManager::instance->SoundOn(SoundManager::Click);
    if (!hasData || CurrentData.IsLock) return;
    SceneManager* game = SceneManager::instance;
    if (!game || !game->PlayGameController || !game->LoadingController) {
        engine::Log::Warning("Level pages: the main scene is not running");
        return;
    }
    // A level whose layout is missing or damaged stays unstarted (the play screen says why).
    if (!game->PlayGameController->CanStartLevel(CurrentData.Level, nullptr)) return;
    game->LastLevelForView = level;
    game->m_GameMode = SceneManager::GameMode::Arcade;
    game->LastLevel = CurrentData.Level;
    if (game->MaxUserLevel < game->LastLevel) game->MaxUserLevel = game->LastLevel;
    game->CurrentMapData = CurrentData;
    // The win reads the selection to decide whether the frontier moves; a stale one from an
    // earlier map tap would move it for a level the player did not win.
    if (PuzzleMatchManager* match = PuzzleMatchManager::instance) {
        match->lastSelectedFakerLevel = CurrentData.Level;
        match->lastSelectedLevel = CurrentData.Level;
    }
    game->PlayGameController->InitTable();
    game->LoadingController->ShowLoading(LoadingController::SwitchScene::PlayGame);
}

void TemplateLevelController::RemapReferences(const engine::CloneMap& map)
{
    for (auto& digit : LevelName) digit = map.Map(digit);
    Star = map.Map(Star);
    BgLevel = map.Map(BgLevel);
    BestTime = map.Map(BestTime);
    Gift = map.Map(Gift);
    // A copied cell's tap must reach the copy, not the prototype it came from.
    if (auto* button = GetComponent<engine::Button>()) {
        button->onClick.RemoveListener(ClickLabel);
        button->onClick.AddListener(ClickLabel, [this] { OnThisLevelClick(); });
    }
}
