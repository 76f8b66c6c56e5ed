#include "progression/TemplateLevelController.h"

#include <fmt/format.h>

#include <string>

#include "core/LevelStart.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "ui/PlaySound.h"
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
    PlaySound(SoundManager::Click);
    if (!hasData || CurrentData.IsLock) return;
    // The page shows the level's place on its page (1..60); the win screen's ladder follows it.
    RoundRequest request = RoundRequest::Campaign(CurrentData.Level);
    request.levelForView = level;
    // A level whose layout is missing or damaged stays unstarted (the door says why).
    LevelStart::Start(request);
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
