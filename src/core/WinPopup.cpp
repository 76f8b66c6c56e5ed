/*
 * Turns a won round into stored records first and into what the player sees second. SetStars
 * starts it: the review offer, then the campaign or daily record, then the time, the stars and the
 * not-saved note, which depends on how those writes went. The buttons hand their action to the win
 * screen and then close, and the close handler counts the round. OfferReview and that handler
 * share the static CommentPrompt flag.
 */
#include "core/WinPopup.h"

#include <algorithm>
#include <map>

#include "ads/AdManager.h"
#include "ads/AdShowListener.h"
#include "common/WebViewPlugin.h"
#include "config/ConfigManager.h"
#include "config/GameConfigHelper.h"
#include "config/Lang.h"
#include "config/PuzzleConfig.h"
#include "core/PlayGameController.h"
#include "core/PuzzleMatchManager.h"
#include "core/RoundTime.h"
#include "core/SceneManager.h"
#include "core/WinGameController.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "tracking/DataTrackingManager.h"
#include "ui/BackgroundMusic.h"

namespace {
std::shared_ptr<PuzzleConfig> GameConfig()
{
    return TovrelGames::Config::GameConfigHelper::GetConfig<PuzzleConfig>();
}

WinGameController* WinScreen()
{
    SceneManager* game = SceneManager::instance;
    ::PlayGameController* play = game ? game->PlayGameController : nullptr;
    // Null while the scene manager, the play screen or its win screen is missing; callers then
    // skip the win screen's part and still go on.
    return play && play->Win() ? play->Win()->GetComponent<WinGameController>() : nullptr;
}

bool DailyRound()
{
    return SceneManager::instance && SceneManager::instance->m_GameMode == SceneManager::GameMode::Daily;
}
}  // namespace

void WinPopup::Awake()
{
    Popup::Awake();
    onClose.AddListener("WinPopup.CPADCount", [this] { CPADCount(); });
}

void WinPopup::SetStars(int stars, int time, int numLevel)
{
    // Bounds the value before it is stored as well as shown: 5 becomes 3 and -1 becomes 0.
    stars = std::clamp(stars, 0, 3);
    OfferReview(numLevel);
    // A daily board is not a campaign level: its win leaves the map's records alone.
    if (!DailyRound()) {
        RecordCampaignWin(stars, time, numLevel);
        // The map stays up under the rounds: draw it for this win now, whichever button leaves.
        if (refreshLevelMap) refreshLevelMap();
    } else if (recordDailyWin)
        recordDailyWin(stars, time);
    ShowTime(time);
    // The last level of a page has no next level on the win screen, nor here.
    WinGameController* win = WinScreen();
    // Copies the win screen's own flag, so that screen must be set up before this runs; without
    // one the button stays enabled.
    if (nextButton) nextButton->interactable = !win || !win->NextLevel || win->NextLevel->interactable;
    for (size_t i = 0; i < starImages.size(); ++i)
        if (starImages[i]) starImages[i]->SetActive(static_cast<int>(i) < stars);
    ShowSaved();
}

void WinPopup::ShowSaved()
{
    // The win's records were the last writes: when they failed, the player must not think it kept.
    const bool unsaved = engine::Preferences::InMemoryOnly() || !engine::Preferences::LastWriteError().empty();
    if (!notSavedText) return;
    notSavedText->gameObject()->SetActive(unsaved);
    if (unsaved) notSavedText->text = TovrelGames::i18n::Lang::Instance().translate("ProgressNotSaved");
}

void WinPopup::OfferReview(int numLevel)
{
    // The flag is static and outlives the pop-up, so a win without an offer has to clear it or its
    // round would go uncounted.
    CommentPrompt = false;
    // With a threshold of 10, level 9 returns here and level 10 goes on; the stored key then
    // blocks later offers.
    if (GameConfig()->openCommentPromptLevel > numLevel || engine::Preferences::HasKey(kCommentPromptKey)) return;
    engine::Preferences::SetInt(kCommentPromptKey, 1);
    CommentPrompt = true;
    WebViewPlugin::getInstance().ShowComment();
}

void WinPopup::RecordCampaignWin(int stars, int time, int numLevel)
{
    PuzzleMatchManager* match = PuzzleMatchManager::instance;
    int frontier = engine::Preferences::GetInt(kNextLevelKey, 0);
    if (frontier == 0) frontier = 1;
    // Falls back to 0, which cannot equal a frontier of 1 or more, so nothing is unlocked without
    // a match manager.
    int selected = match ? match->lastSelectedFakerLevel : 0;
    // Only winning the frontier level moves it; replaying an older level keeps it.
    bool moved = selected == frontier;
    if (moved) engine::Preferences::SetInt(kNextLevelKey, frontier + 1);
    if (match) match->unlockedNextLevel = moved;

    std::string timeKey = kLevelTimePrefix + std::to_string(numLevel);
    float best = engine::Preferences::GetFloat(timeKey, 0);
    // 0 means no time is stored yet, and lower is better: after 95, a win in 80 replaces it while
    // 95 or 110 does not.
    if (best == 0 || best > static_cast<float>(time)) engine::Preferences::SetFloat(timeKey, static_cast<float>(time));

    if (match && match->StartSystem) match->StartSystem->AddStar(numLevel, stars);
    TovrelGames::Tracking::DataTrackingManager::Instance()->trackEvent(
        "level_Win", std::map<std::string, std::string>{{"level_Win", std::to_string(selected)}});
}

void WinPopup::ShowTime(int time)
{
    if (timeText) timeText->text = FormatRoundTime(time);
}

void WinPopup::OnNextClick()
{
    if (WinGameController* win = WinScreen()) win->OnNextLevel();
    Close();
}

void WinPopup::OnRetryClick()
{
    if (WinGameController* win = WinScreen()) win->OnRetryClickHandler();
    Close();
}

void WinPopup::onButtonHomeClick()
{
    if (BackgroundMusic::instance) BackgroundMusic::instance->SwitchMusic("Bgm_LevelScene");
    if (WinGameController* win = WinScreen()) win->onButtonHomeClick();
    // SetStars refreshes the map only after a campaign win, so a daily round gets its refresh
    // here.
    if (refreshLevelMap) refreshLevelMap();
    Close();
}

void WinPopup::CPADCount()
{
    PuzzleMatchManager* match = PuzzleMatchManager::instance;
    if (!match) return;
    if (!CommentPrompt) ++match->currCPTime;
    auto* ads = TovrelGames::ad::AdManager::Instance();
    // The counter is reset only when an ad is shown. With an interval of 3 and no ad ready at the
    // third round, it grows to 4 and the next close tries again, hence >= and not ==.
    if (ads->canShowInterstitialAd() && match->currCPTime >= GameConfig()->cpLevelInterval) {
        match->currCPTime = 0;
        engine::Log::Info("#########显示插屏");
        ads->ShowInterstitialWithKey(std::make_shared<TovrelGames::ad::AdShowListener>(), "OverLevel");
    }
}

// Points a clone's references at the clone's own objects; a new reference member needs its line
// here too.
void WinPopup::RemapReferences(const engine::CloneMap& map)
{
    for (auto& star : starImages) star = map.Map(star);
    timeText = map.Map(timeText);
    notSavedText = map.Map(notSavedText);
    nextButton = map.Map(nextButton);
}
