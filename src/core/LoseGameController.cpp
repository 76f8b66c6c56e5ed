/*
 * Draws a level number as digit pictures and answers the panel's two buttons. Both buttons hide
 * the panel and the play screen before they start a loading pass or a new board.
 */
#include "core/LoseGameController.h"

#include <string>

#include "core/PlayGameController.h"
#include "core/RoundScreens.h"
#include "engine/GameObject.h"
#include "ui/PlaySound.h"
#include "ui/SoundManager.h"

using roundkit::Load;
using roundkit::NewRound;
using roundkit::PlayScreen;

void LoseGameController::SetLevel(int level)
{
    // Clearing comes first, so a shorter number leaves no digit of a longer one behind: 12 after
    // 105 fills two images and the third stays hidden.
    for (engine::Image* tag : LevelTag) {
        if (!tag) continue;
        tag->sprite = nullptr;
        tag->gameObject()->SetActive(false);
    }
    if (level < 0) return;
    std::string digits = std::to_string(level);
    for (size_t i = 0; i < digits.size() && i < LevelTag.size(); ++i) {
        size_t digit = static_cast<size_t>(digits[i] - '0');
        if (!LevelTag[i] || digit >= Number.size()) continue;
        LevelTag[i]->sprite = Number[digit];
        LevelTag[i]->gameObject()->SetActive(true);
    }
}

void LoseGameController::OnBackClick()
{
    PlaySound(SoundManager::Click);
    HideScreens();
    Load(LoadingController::SwitchScene::Level);
}

void LoseGameController::OnRetryClick()
{
    PlaySound(SoundManager::Click);
    HideScreens();
    NewRound();
}

void LoseGameController::HideScreens()
{
    if (gameObject()) gameObject()->SetActive(false);
    if (::PlayGameController* play = PlayScreen()) play->HidePlayGame();
}

void LoseGameController::RemapReferences(const engine::CloneMap& map)
{
    // A clone must point at its own digit images; the Number sprites are shared pointers and need
    // no mapping.
    for (auto& tag : LevelTag) tag = map.Map(tag);
}
