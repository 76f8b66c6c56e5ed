/*
 * Runs the stage screen around one list of world cards: initMap fills it from the configured
 * names, and ReloadMap redraws whatever it holds and rewrites the won-level count. Opening the
 * screen and opening the Worlds layer both build the cards if the list is empty and then redraw
 * them, so progress made since the last visit appears. A tapped card comes back in through its
 * MapController pointer, either to raise the locked notice or to hide the screen.
 */
#include "progression/MapStageController.h"

#include <nlohmann/json.hpp>

#include "core/Config.h"
#include "core/SceneManager.h"
#include "engine/Preferences.h"
#include "progression/MapTemplateController.h"
#include "ui/BackgroundMusic.h"
#include "ui/PlaySound.h"
#include "ui/ScreenPanel.h"
#include "ui/SoundManager.h"

namespace {

}  // namespace

void MapStageController::Awake()
{
    instance = this;
    // A panel that is already assigned is kept; the object's own CanvasGroup is the fallback.
    if (!Main && gameObject()) Main = gameObject()->GetComponent<engine::CanvasGroup>();
}

void MapStageController::OnDestroy()
{
    // Another controller may have taken the slot in its own Awake, and this one going away must
    // not clear it.
    if (instance == this) instance = nullptr;
}

void MapStageController::ShowMap()
{
    CheckSoundIcon();
    IsShowing = true;
    screenpanel::SetShown(Main, true);
    // If initMap gives up for want of Template, MapBox or Config, the list stays empty and the
    // next show tries again.
    if (AllTemplate.empty()) initMap();
    ReloadMap();
    if (PopupBlock) PopupBlock->SetActive(false);
    if (onShown) onShown();
}

void MapStageController::HideMap()
{
    IsShowing = false;
    screenpanel::SetShown(Main, false);
    // SettingController::OnBackClick reads this to choose between the stage and the home screen.
    if (SceneManager::instance) SceneManager::instance->PreviousScreen = SceneManager::ScreenEnum::Map;
}

void MapStageController::initMap()
{
    if (!Template || !MapBox || !Config::instance) return;
    const auto& names = Config::instance->MapName;
    for (size_t i = 0; i < names.size(); ++i) {
        engine::GameObject* card = engine::GameObject::Instantiate(Template, MapBox);
        card->SetName("World" + std::to_string(i));
        card->SetLocalScale(1);
        card->SetActive(true);
        auto* world = card->GetComponent<MapTemplateController>();
        if (!world) continue;
        // The card reaches this screen through this pointer alone; while it is null, a tap can
        // neither raise the notice nor leave the screen.
        world->MapController = this;
        world->InitTemplate(int(i));
        AllTemplate.push_back(world);
    }
}

void MapStageController::ReloadMap()
{
    // A card's place in the list is its world index, so AllTemplate has to keep the order of
    // MapName.
    for (size_t i = 0; i < AllTemplate.size(); ++i) AllTemplate[i]->InitTemplate(int(i));
    if (Lobster && SceneManager::instance) Lobster->text = std::to_string(SceneManager::instance->GetAllLobster());
}

void MapStageController::OnBackClick()
{
    HideMap();
    if (showHome) showHome();
    PlaySound(SoundManager::Click);
}

void MapStageController::OnShowBlock()
{
    if (PopupBlock) PopupBlock->SetActive(true);
}

void MapStageController::OnHideBlock()
{
    if (PopupBlock) PopupBlock->SetActive(false);
}

void MapStageController::OnSoundClick()
{
    PlaySound(SoundManager::PlayGameBtn);
    if (!SceneManager::instance) return;
    bool on = SceneManager::instance->OnOffEffect();
    engine::Preferences::SetInt("sound_enabled", on ? 1 : 0);
    if (SoundManager::instance) SoundManager::instance->SetSound(on ? 1 : 0);
    CheckSoundIcon();
}

void MapStageController::OnMusicClick()
{
    PlaySound(SoundManager::PlayGameBtn);
    // A missing key reads as 1, so music counts as on until the first tap, which stores 0 and
    // stops it.
    bool wasOn = engine::Preferences::GetInt("music_enabled", 1) != 0;
    engine::Preferences::SetInt("music_enabled", wasOn ? 0 : 1);
    // The choice is stored before this check, so it is kept even when there is no player to act on
    // it.
    if (!BackgroundMusic::instance) return;
    if (wasOn)
        BackgroundMusic::instance->Stop();
    else
        BackgroundMusic::instance->Continue();
}

void MapStageController::OnWorldsClick()
{
    PlaySound(SoundManager::Click);
    if (AllTemplate.empty()) initMap();
    ReloadMap();
    if (Worlds) Worlds->SetActive(true);
}

void MapStageController::OnCloseWorldsClick()
{
    PlaySound(SoundManager::Click);
    if (Worlds) Worlds->SetActive(false);
}

void MapStageController::CheckSoundIcon()
{
    if (SoundIcon && SceneManager::instance)
        SoundIcon->color = screenpanel::SoundIconColor(SceneManager::instance->CheckSoundEffect());
}

std::string MapStageController::DescribeJson() const
{
    return nlohmann::json{{"IsShowing", IsShowing},
                          {"worlds", AllTemplate.size()},
                          {"worldsShown", Worlds && Worlds->activeSelf()},
                          {"blockShown", PopupBlock && PopupBlock->activeSelf()}}
        .dump();
}
