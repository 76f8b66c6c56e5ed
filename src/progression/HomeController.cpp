/*
 * Runs the home screen and hands control from it to the level map and to the other screens,
 * through callbacks the scene may leave empty. The gift box rests on one stored moment kept by
 * SceneManager: handleCheckCoolDown compares it with the clock and either opens the box or starts
 * a repeating countdown whose remaining ticks live in TimeGift. Play builds and places the map
 * first and only then swaps the screens, and RenderList places it again from the stored frontier.
 */
#include "progression/HomeController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/Config.h"
#include "core/PuzzleMatchManager.h"
#include "core/SceneManager.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/WallClock.h"
#include "progression/MapList.h"
#include "progression/MapStageController.h"
#include "ui/BackgroundMusic.h"
#include "ui/BubbleManager.h"
#include "ui/PlaySound.h"
#include "ui/ScreenPanel.h"
#include "ui/SoundManager.h"

namespace {
constexpr int64_t kTicksPerHour = 36'000'000'000;
constexpr int64_t kTicksPerMinute = 600'000'000;
const engine::Color kReady{1, 1, 1, 1};
// The alpha also marks the state: DescribeJson reports the gift as ready when the image's alpha is
// at least 1.
const engine::Color kWaiting{1, 1, 1, 80 / 255.0f};
const engine::Color kSoundOn{1, 1, 1, 1};
const engine::Color kSoundOff{137 / 255.0f, 137 / 255.0f, 137 / 255.0f, 137 / 255.0f};

int64_t NowTicks()
{
    return engine::WallClock::Now().ticks;
}

void ShowOrHide(engine::GameObject* obj, bool shown)
{
    if (obj) obj->SetActive(shown);
}
}  // namespace

void HomeController::Awake()
{
    instance = this;
    Home = GetComponent<engine::CanvasGroup>();
}

void HomeController::OnDestroy()
{
    // A newer screen may already have taken the slot in its Awake; clearing it then would drop the
    // live one.
    if (instance == this) instance = nullptr;
}

void HomeController::OnApplicationFocus(bool focused)
{
    // Only a shown screen runs a countdown; a hidden one recomputes it when it shows again.
    if (focused && IsShowing) handleCheckCoolDown();
}

std::string HomeController::DescribeJson() const
{
    nlohmann::json state{
        {"showing", IsShowing},
        {"timeGift", TimeGift},
        {"countDown", TimeCountDown ? TimeCountDown->text : ""},
        {"giftReady", GiftObj && GiftObj->color.a >= 1},
        {"consent", confirmPoricy ? confirmPoricy->isOn() : true},
    };
    return state.dump();
}

void HomeController::ShowHome()
{
    CheckSoundIcon();
    IsShowing = true;
    SetPanel(true);
    ShowOrHide(PopUpGift, false);
    handleCheckCoolDown();
    if (SceneManager::instance) SceneManager::instance->ShowBanner(true);
    if (onShown) onShown();
}

void HomeController::HideHome()
{
    IsShowing = false;
    SetPanel(false);
    cancelCountDown();
    if (SceneManager::instance) SceneManager::instance->PreviousScreen = SceneManager::ScreenEnum::Home;
}

void HomeController::OnPlayClick()
{
    // A scene without the consent switch skips this test and goes straight on.
    if (confirmPoricy && !confirmPoricy->isOn()) {
        if (auto* bubble = tovrel::BubbleManager::Instance()) bubble->ShowTips("请先同意隐私政策");
        return;
    }
    MapListInit();
    if (startRewards) startRewards();
    LoadLevel();
}

void HomeController::LoadLevel()
{
    HideHome();
    if (stage) stage->ShowMap();
}

void HomeController::MapListInit()
{
    if (BackgroundMusic::instance) BackgroundMusic::instance->SwitchMusic("Bgm_LevelScene");
    if (!mapList) return;
    mapList->Init();
    const int now = StoredFrontier();
    // The list grows with the player: frontier 300 gives 500 levels, frontier 450 gives 570.
    mapList->CreatList(std::max(kMinMapLevels, now + kMapLevelsAhead));
    PlaceMap(now);
}

void HomeController::RenderList()
{
    if (!mapList) return;
    mapList->RefreshList();
    // Level 1 before the first win here too, or the map would be placed at a level 0 that has no
    // button and the avatar would stand off the path.
    PlaceMap(StoredFrontier());
}

int HomeController::StoredFrontier()
{
    // Nothing is stored before the first win: the frontier is then level 1.
    const int stored = engine::Preferences::GetInt(kNextLevelKey, 0);
    return stored == 0 ? 1 : stored;
}

void HomeController::PlaceMap(int now)
{
    int pre = PuzzleMatchManager::instance ? PuzzleMatchManager::instance->lastSelectedFakerLevel : 0;
    // With frontier 12, a last level of 0 (none), 11 (the one before it) or 12 (the frontier
    // itself) takes the plain start below, while 5 takes the jump.
    if (pre != 0 && now != pre && now != pre + 1) {
        // An older level was played: the avatar stays on the frontier and the view goes back to
        // the level the player came from.
        engine::Log::Info("##########_mapList.JumpLevel" + std::to_string(pre));
        mapList->StartListAtLevel(now, 0, true, false);
        StartRoutine(JumpAfterFrame(pre, now), "JumpLevel");
        return;
    }
    mapList->StartListAtLevel(now, pre, true, true);
}

engine::Routine HomeController::JumpAfterFrame(int pre, int now)
{
    // The list was started on the frontier in this same frame, so the jump waits until that frame
    // has ended; the pointer is tested again after the wait.
    co_await engine::EndOfFrame();
    if (mapList) mapList->JumpLevel(pre, now, false, true);
}

void HomeController::OnSettingClick()
{
    PlaySound(SoundManager::Click);
    HideCurrentScreen();
    if (showSetting) showSetting();
}

void HomeController::OnThemeClick()
{
    PlaySound(SoundManager::Click);
    HideCurrentScreen();
    if (showTheme) showTheme();
}

void HomeController::OnTrophyClick()
{
    PlaySound(SoundManager::Click);
    HideCurrentScreen();
    if (showTrophy) showTrophy();
}

void HomeController::OnDailyClick()
{
    PlaySound(SoundManager::Click);
    HideCurrentScreen();
    if (showDaily) showDaily();
}

void HomeController::HideCurrentScreen()
{
    // HideHome clears IsShowing, so this has to be decided before the target screen opens, while
    // the flag still tells which screen is up.
    if (IsShowing)
        HideHome();
    else if (stage)
        stage->HideMap();
}

void HomeController::OnRateClick()
{
    PlaySound(SoundManager::Click);
    if (SceneManager::instance && !SceneManager::instance->RateURL.empty())
        engine::Application::OpenURL(SceneManager::instance->RateURL);
}

void HomeController::OnMoreGameClick()
{
    PlaySound(SoundManager::Click);
    if (SceneManager::instance && !SceneManager::instance->MoreGameURL.empty())
        engine::Application::OpenURL(SceneManager::instance->MoreGameURL);
}

void HomeController::OnAdsClick()
{
    if (SceneManager::instance) SceneManager::instance->ShowVideoAds();
    PlaySound(SoundManager::Click);
}

void HomeController::OnSoundClick()
{
    PlaySound(SoundManager::PlayGameBtn);
    if (SceneManager* game = SceneManager::instance) {
        bool on = game->OnOffEffect();
        if (SoundManager::instance) SoundManager::instance->SetSound(on ? 1.0f : 0.0f);
    }
    CheckSoundIcon();
}

void HomeController::CheckSoundIcon()
{
    if (!SoundIcon || !SceneManager::instance) return;
    SoundIcon->color = SceneManager::instance->CheckSoundEffect() ? kSoundOn : kSoundOff;
}

void HomeController::handleCheckCoolDown()
{
    SceneManager* game = SceneManager::instance;
    if (!game) return;
    int64_t stored = game->GetLastTimeReceiveGift();
    int64_t now = NowTicks();
    // Despite the getter's name, the stored value is used as the moment the box opens next: a
    // moment in the past means ready. An equal moment still counts as waiting and opens on the
    // first countdown step.
    if (stored < now) {
        SetGiftReady(true);
        ShowOrHide(TextTime, false);
        return;
    }
    SetGiftReady(false);
    TimeGift = stored - now;
    WriteCountDown();
    ShowOrHide(TextTime, true);
    if (TimeCountDown) ShowOrHide(TimeCountDown->gameObject(), true);
    handleCountDown();
}

void HomeController::handleCountDown()
{
    // Stops a running repeat first, or two would both take seconds off. This also zeroes TimeGift,
    // which is why the remaining time is read afresh after it and not before.
    cancelCountDown();
    if (SceneManager::instance) TimeGift = SceneManager::instance->GetLastTimeReceiveGift() - NowTicks();
    WriteCountDown();
    InvokeRepeating([this] { countDown(); }, 1, 1);
}

void HomeController::countDown()
{
    // The steps count calls, not clock time, so the value can drift until the next focus or
    // showing recomputes it. With 1.5 s left it goes from 15,000,000 to 5,000,000 to -5,000,000,
    // and the box opens on the second step.
    TimeGift -= TicksPerSecond;
    WriteCountDown();
    if (TimeGift <= 0) {
        // Also replaces the text just written, which may come from a value below zero, with
        // 0h0m0s.
        cancelCountDown();
        SetGiftReady(true);
        if (TimeCountDown) ShowOrHide(TimeCountDown->gameObject(), false);
    }
}

void HomeController::cancelCountDown()
{
    TimeGift = 0;
    if (TimeCountDown) TimeCountDown->text = "0h0m0s";
    CancelInvoke();
}

void HomeController::OnGiftClick()
{
    PlaySound(SoundManager::Daily);
    if (SceneManager* game = SceneManager::instance) {
        game->AddHint(Config::instance ? Config::instance->BoxGift : 1);
        game->SetLastTimeReceiveGift();
    }
    // Closes the box at once, so a second tap cannot claim another gift while the pop-up is open;
    // closing the pop-up starts the countdown.
    SetGiftReady(false);
    ShowOrHide(PopUpGift, true);
}

void HomeController::onButtonPopUpGiftClick()
{
    PlaySound(SoundManager::Click);
    ShowOrHide(PopUpGift, false);
    ShowOrHide(TextTime, true);
    // The countdown text may have been hidden when an earlier countdown ran out.
    if (TimeCountDown) ShowOrHide(TimeCountDown->gameObject(), true);
    WriteCountDown();
    handleCountDown();
}

void HomeController::OpenPolicyUrl()
{
    if (!privacyPolicyUrl.empty()) engine::Application::OpenURL(privacyPolicyUrl);
}

std::string HomeController::FormatCountDown(int64_t ticks)
{
    // Hours are not wrapped into days; minutes and seconds are remainders of 60, and fractions of
    // a second are dropped. 287,700,000,000 ticks are 28,770 seconds and give 7h59m30s.
    return std::to_string(ticks / kTicksPerHour) + "h" + std::to_string((ticks / kTicksPerMinute) % 60) + "m" +
           std::to_string((ticks / TicksPerSecond) % 60) + "s";
}

void HomeController::SetGiftReady(bool ready)
{
    if (!GiftObj) return;
    // Colour, ray target and button change together, so a dimmed box neither catches taps nor
    // reacts to them.
    GiftObj->color = ready ? kReady : kWaiting;
    GiftObj->raycastTarget = ready;
    if (auto* button = GiftObj->GetComponent<engine::Button>()) button->interactable = ready;
}

void HomeController::WriteCountDown()
{
    if (TimeCountDown) TimeCountDown->text = FormatCountDown(TimeGift);
}

void HomeController::SetPanel(bool shown)
{
    screenpanel::SetShown(Home, shown, gameObject());
}
