/*
 * Shows four switches whose state lives in SceneManager and passes each change on to what it
 * affects: the row's pills, a volume or the background. ShowSetting notes in isPlayGame whether a
 * round is waiting and redraws all rows; a tap then flips one switch and redraws its row alone.
 * The same flag steers the way out, back into the round or on to the stage or home screen, and the
 * rule button leaves by that path too.
 */
#include "progression/SettingController.h"

#include <nlohmann/json.hpp>

#include "config/Lang.h"
#include "core/PlayGameController.h"
#include "core/RuleTip.h"
#include "core/SceneManager.h"
#include "engine/GameObject.h"
#include "progression/HomeController.h"
#include "progression/MapStageController.h"
#include "progression/ScreenPanel.h"
#include "progression/ThemeBackground.h"
#include "ui/BubbleManager.h"
#include "ui/SoundManager.h"

void SettingController::Awake()
{
    instance = this;
}

void SettingController::OnDestroy()
{
    // Clears the slot only if no other controller has claimed it since.
    if (instance == this) instance = nullptr;
}

void SettingController::Start()
{
    SceneManager* game = SceneManager::instance;
    // With no switches to read, the volumes are left as they are.
    if (!game) return;
    if (SoundManager::instance) SoundManager::instance->SetMusic(game->CheckSoundBg() ? 1.0f : 0.0f);
    ApplyEffects(game->CheckSoundEffect());
}

std::string SettingController::DescribeJson() const
{
    SceneManager* game = SceneManager::instance;
    nlohmann::json state{{"isPlayGame", isPlayGame}};
    // The values stand in DrawRow's row order, and the key is absent without a SceneManager.
    if (game)
        state["rows"] = {game->CheckSoundBg(), game->CheckSoundEffect(), game->CheckLight(), game->CheckShuffle()};
    if (SoundManager::instance) {
        state["musicVolume"] = SoundManager::instance->currentMusic;
        state["soundVolume"] = SoundManager::instance->currentSound;
    }
    return state.dump();
}

void SettingController::ShowSetting(bool playing)
{
    isPlayGame = playing;
    screenpanel::SetShown(MainCanvas, true);
    CheckDefault();
}

void SettingController::HideSetting()
{
    if (MainCanvas) {
        // Alpha alone would leave an invisible panel that still takes taps, so input is switched
        // off as well.
        MainCanvas->alpha = 0;
        MainCanvas->interactable = MainCanvas->blocksRaycasts = false;
    }
    if (gameObject()) gameObject()->SetPosition({10000, 10000, 0});
}

void SettingController::CheckDefault()
{
    SceneManager* game = SceneManager::instance;
    if (!game) return;
    DrawRow(0, game->CheckSoundBg());
    DrawRow(1, game->CheckSoundEffect());
    DrawRow(2, game->CheckLight());
    DrawRow(3, game->CheckShuffle());
}

void SettingController::CheckSetting(engine::Image* on, engine::Image* off, bool value)
{
    // Each pill has a bright and a greyed sprite of its own, and one value picks both, so the two
    // can't be bright together.
    if (on) on->SetSprite(value ? On : OnDisable);
    if (off) off->SetSprite(value ? OffDisable : Off);
}

void SettingController::DrawRow(int row, bool value)
{
    size_t at = size_t(row) * 2;
    // Row 2 uses images 4 and 5. Testing the second index makes a short or unfilled list skip the
    // row instead of being read past its end.
    if (at + 1 < OnOffSetting.size()) CheckSetting(OnOffSetting[at], OnOffSetting[at + 1], value);
}

void SettingController::ApplyEffects(bool on)
{
    // The effect volume follows the switch directly (as SetSound does, stored and kept).
    if (SoundManager::instance) SoundManager::instance->SetSound(on ? 1.0f : 0.0f);
}

void SettingController::OnChangeSetting(int index)
{
    SceneManager* game = SceneManager::instance;
    // Without a SceneManager nothing flips, yet the click below still plays.
    if (game) {
        switch (index) {
            case 0: {
                // Each row flips its own switch only: music leaves the sound effects as they are.
                bool music = game->OnOffBg();
                DrawRow(0, music);
                if (SoundManager::instance) SoundManager::instance->SetMusic(music ? 1.0f : 0.0f);
                break;
            }
            case 1: {
                bool effects = game->OnOffEffect();
                DrawRow(1, effects);
                ApplyEffects(effects);
                break;
            }
            case 2:
                DrawRow(2, game->OnOffLight());
                // Applied after the flip, so the picture is redone with the new light state.
                if (background) background->Apply();
                break;
            default:
                DrawRow(3, game->OnOffShuffle());
                break;
        }
    }
    if (SoundManager::instance) SoundManager::instance->SoundOn(SoundManager::Click);
}

void SettingController::OnBackClick()
{
    if (SoundManager::instance) SoundManager::instance->SoundOn(SoundManager::Click);
    HideSetting();
    if (isPlayGame) {
        // The visit is over; ShowSetting sets the flag afresh next time.
        isPlayGame = false;
        if (play) {
            if (play->gameObject()) play->gameObject()->SetLocalPosition({0, 0, 0});
            // The shuffle row may have been flipped while this screen was up, so the play screen's
            // button is checked again.
            play->CheckShuffleBtn();
            // The settings entry paused the round; coming back resumes its clock.
            if (play->CurrentStatus == PlayGameController::GameStatus::Pause) play->UnPause();
        }
        return;
    }
    SceneManager* game = SceneManager::instance;
    // HideMap leaves PreviousScreen at Map, which leads back to the stage. Any value other than
    // Home does so while a stage is set; without a stage or a SceneManager, home is the fallback.
    if (game && game->PreviousScreen != SceneManager::ScreenEnum::Home && stage)
        stage->ShowMap();
    else if (home)
        home->ShowHome();
}

void SettingController::OnShowRuleClick()
{
    RuleTip::ShowAgain();
    // The flag has to be tested before OnBackClick, which clears it. That call also plays the
    // click, so this branch adds none, and the rule is offered only once the play screen is back
    // in place.
    if (isPlayGame) {
        OnBackClick();
        if (rule) rule->OfferIfDue();
        return;
    }
    if (SoundManager::instance) SoundManager::instance->SoundOn(SoundManager::Click);
    if (auto* toast = tovrel::BubbleManager::Instance())
        toast->ShowTips(TovrelGames::i18n::Lang::Instance().translate("RuleNextRound"));
}
