/*
 * Polls the play and loading screens on each update to decide whether the title panel shows, and
 * while it does, refreshes the level and star texts from the preferences.
 */
#include "core/TitleScreen.h"

#include <algorithm>

#include "core/Config.h"
#include "core/LevelStart.h"
#include "core/PlayGameController.h"
#include "core/StarsSystem.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Preferences.h"

int TitleScreen::FrontierLevel()
{
    int next = engine::Preferences::GetInt("next_level", 0);
    if (next <= 0) next = 1;
    int maxLevel = Config::instance ? Config::instance->MaxLevel : next;
    // With MaxLevel 600, a stored 601 gives 600. The inner max keeps the upper bound at 1 or more,
    // since std::clamp is undefined when the bounds cross.
    return std::clamp(next, 1, std::max(1, maxLevel));
}

void TitleScreen::Update()
{
    bool covered = (PlayGameController && PlayGameController->IsShowing) || (LoadingPanel && LoadingPanel->alpha > 0);
    SetShown(!covered);
    // Without a Panel, shown_ stays false, so the texts are not refreshed either.
    if (!shown_) return;
    int level = FrontierLevel();
    // shownLevel_ starts at -1, which no level equals, so the first pass always writes the text.
    if (LevelText && level != shownLevel_) {
        shownLevel_ = level;
        LevelText->text = "LEVEL " + std::to_string(level);
    }
    int stars = engine::Preferences::GetInt(StarsSystem::TotalKey, 0);
    if (StarsText && stars != shownStars_) {
        shownStars_ = stars;
        StarsText->text = std::to_string(stars);
    }
}

void TitleScreen::OnPlayClick()
{
    std::string why;
    if (!LevelStart::StartCampaignLevel(FrontierLevel(), &why)) engine::Log::Warning("Play: " + why);
}

void TitleScreen::SetShown(bool shown)
{
    if (!Panel || shown == shown_) return;
    shown_ = shown;
    Panel->alpha = shown ? 1.0f : 0.0f;
    Panel->interactable = Panel->blocksRaycasts = shown;
    Panel->gameObject()->SetLocalPosition(shown ? engine::Vec3{0, 0, 0} : engine::Vec3{10000, 10000, 0});
}
