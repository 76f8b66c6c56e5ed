#include <string>

#include "config/Lang.h"
#include "core/Config.h"
#include "core/LoadingController.h"
#include "core/PlayGameController.h"
#include "core/PuzzleMatchManager.h"
#include "core/RoundResume.h"
#include "core/RuleTip.h"
#include "core/SceneManager.h"
#include "core/WinPopup.h"
#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "engine/Resources.h"
#include "progression/AchievementController.h"
#include "progression/DailyController.h"
#include "progression/DailyGiftController.h"
#include "progression/HomeController.h"
#include "progression/LevelController.h"
#include "progression/MapList.h"
#include "progression/MapStageController.h"
#include "progression/TrophyController.h"
#include "rewards/RedPacketManager.h"
#include "scene/AchievementsBuilder.h"
#include "scene/Builders.h"
#include "scene/CampaignBuilders.h"
#include "scene/DailyBuilders.h"
#include "scene/RedPacketBuilder.h"
#include "scene/RobBuilder.h"
#include "scene/RoundBuilders.h"
#include "scene/SceneKit.h"
#include "scene/ThemeSettingsBuilder.h"
#include "scene/WheelBuilder.h"
#include "ui/BackgroundMusic.h"
#include "ui/BaseScene.h"
#include "ui/PopupQueue.h"
#include "ui/SoundManager.h"

namespace scene {

using engine::Color;
using engine::GameObject;

namespace {

constexpr int kBackgrounds = 5;
// The maker's page of games, behind the home screen's more-games link.
constexpr const char* kMoreGameUrl = "https://www.tovrel.com/games";

// The effect clips in SoundIngame id order.
const char* const kEffects[] = {"FlipCard", "MatchCard", "MatchJoker", "AddStar", "OpenPopup", "NoMatch",
                                "Win",      "Lose",      "Click",      "Bonus",   "Daily",     "PlayGameBtn",
                                "star1",    "star2",     "star3",      "Mismatch"};

// The sound manager with one source per effect and the music player on one looping source.
void BuildSound()
{
    GameObject* sound = GameObject::Create("SoundManager");
    std::vector<engine::AudioSource*> effects;
    for (const char* name : kEffects) {
        GameObject* child = GameObject::Create(name, sound);
        effects.push_back(child->AddComponentWith<engine::AudioSource>(
            [&](engine::AudioSource& s) { s.clip = engine::Resources::LoadAudio(std::string("Sounds/") + name); }));
    }
    GameObject* musicObj = GameObject::Create("BackgroundMusic", sound);
    auto* music = musicObj->AddComponentWith<engine::AudioSource>([](engine::AudioSource& s) {
        s.clip = engine::Resources::LoadAudio("Sounds/Bgm_LevelScene");
        s.loop = true;
    });
    sound->AddComponentWith<SoundManager>([&](SoundManager& m) {
        m.AllSound = effects;
        m.BgMusic = music;
        m.ClickBtn = effects[SoundManager::Click];
    });
    musicObj->AddComponentWith<BackgroundMusic>([&](BackgroundMusic& b) {
        b.audioSource = music;
        for (const char* track : {"Sounds/Bgm_LevelScene", "Sounds/Bgm_GameScene1"})
            if (auto clip = engine::Resources::LoadAudio(track)) b.clipBacks.push_back(clip);
    });
}

// How the campaign screens reach each other: the screens above the home screen's folder are
// handed to it here, and the win and the loading screen reach the map through their hooks.
void WireCampaign(HomeController* home, MapStageController* stage, LevelController* levels, LoadingController* loading)
{
    if (!stage->mapList) {
        // The map lies under the stage screen's bar and cards.
        stage->mapList = BuildMap(stage->gameObject());
        stage->mapList->gameObject()->SetAsFirstSibling();
    }
    home->stage = stage;
    home->mapList = stage->mapList;
    stage->showHome = [home] { home->ShowHome(); };
    stage->showLevels = [levels] { levels->ShowLevel(); };
    levels->showStage = [stage] { stage->ShowMap(); };
    // Leaving a board for the levels lands on the map, drawn again for the progress made.
    loading->showLevelScreen = [home, stage] {
        if (BackgroundMusic::instance) BackgroundMusic::instance->SwitchMusic("Bgm_LevelScene");
        stage->ShowMap();
        home->RenderList();
    };
    // The static hooks outlive the scene, so they look the screens up instead of keeping them.
    WinPopup::refreshLevelMap = [] {
        if (HomeController::instance) HomeController::instance->RenderList();
        // The stage screen stayed up under the round: its star count and cards follow the win.
        if (MapStageController::instance) MapStageController::instance->ReloadMap();
    };
    BackgroundMusic::showClouds = [](bool shown) {
        if (TRFramework::MapList::Instance) TRFramework::MapList::Instance->ShowOrHide(shown);
    };
}

// The round kept from an earlier start is offered over the first map or home screen, once nothing
// else waits for the player there; a daily round goes back to its day on the daily screen.
void WireRoundResume(GameObject* game, BaseScene* popups, HomeController* home, MapStageController* stage,
                     DailyController* daily, DailyGiftController* gift, AchievementController* achi,
                     PlayGameController* play, LoadingController* loading)
{
    play->dailyDay = [daily] { return std::make_pair(daily->CurrentYear, daily->CurrentDaily); };
    game->AddComponentWith<RoundResume>([&](RoundResume& r) {
        r.canOffer = [=] {
            bool screen = (stage->IsShowing || home->IsShowing) && !play->IsShowing && !loading->IsShowing();
            bool announcing = achi->PopUp && achi->PopUp->activeInHierarchy();
            return screen && !gift->isShow && !announcing && popups->currentPopups.empty() &&
                   popups->currPopName.empty();
        };
        r.selectDailyDay = [daily](int year, int day) {
            daily->CurrentYear = year;
            daily->setCurrentDaily(day);
        };
        r.leaveScreens = [home] {
            if (home->IsShowing) home->HideHome();
        };
    });
}

}  // namespace

int ChosenBackground()
{
    int n = engine::Preferences::GetInt("BACKGROUND", 0);
    return n >= 0 && n < kBackgrounds ? n : 0;
}

void BuildMainScene()
{
    BuildSound();
    BuildToastHost();
    RegisterRoundPopups();
    RegisterCampaignPopups();

    GameObject* canvas = kit::Canvas("MainCanvas");
    auto* bg = kit::Picture("Background", canvas, "Backgrounds/" + std::to_string(ChosenBackground()), {0, 0},
                            {1080, 1920}, {0.12f, 0.3f, 0.22f, 1});
    kit::Stretch(bg->gameObject());
    // The campaign screens lie under the play screen: leaving a round uncovers the one it started from.
    HomeController* home = BuildHomeScreen(canvas);
    MapStageController* stage = BuildStageScreen(canvas);
    LevelController* levels = BuildLevelPages(canvas);
    DailyController* daily = BuildDailyScreens(canvas, home, stage);
    PlayGameController* play = BuildPlayScreen(canvas)->GetComponent<PlayGameController>();
    BuildThemeSettings(canvas, bg, home, stage, play);
    GameObject* loadingScreen = BuildLoadingScreen(canvas);
    auto* loading = loadingScreen->GetComponent<LoadingController>();
    // The rate prompt comes up at the start of a fresh round once enough rounds were won; the
    // first round played explains the rule.
    RuleTip* rule = play->gameObject()->GetComponentInChildren<RuleTip>(true);
    play->onShown = [play, rule] {
        if (play->CurrentStatus != PlayGameController::GameStatus::Normal || play->Board().TilesOnBoard() == 0) return;
        if (rule) rule->OfferIfDue();
        PopupQueue::Request(
            "Rate", [play] { play->OnShowRate(true); },
            [play] {
                PlayScreenControls* controls = play->Controls();
                return controls && controls->Rate && controls->Rate->activeSelf();
            });
    };
    WireCampaign(home, stage, levels, loading);
    AchievementController* achi = BuildAchievementsScreen(canvas);
    DailyGiftController* gift = BuildDailyGift(canvas);
    WireAchievementsAndDailyGift(achi, gift, home, stage, play);
    // The achievements are reached from the trophy screen.
    if (TrophyController* trophy = daily->TrophyController)
        trophy->showAchievements = [trophy, achi] {
            trophy->HideTrophy();
            achi->ShowAchi();
        };
    BuildRedPacketLayer();
    WireRewards(home, play);
    BuildRobLayer();
    WireRob(play);
    BuildWheel(home->gameObject(), -400, 560);

    // Pop-ups open over every screen of the main canvas.
    auto* popups = canvas->AddComponentWith<BaseScene>([&](BaseScene& b) { b.canvas = canvas; });
    // Pop-ups that arrive by themselves take turns, and wait while the player's own pop-up (a
    // level's start, the win, the settings, a red packet opened from its icon) or the loading
    // screen covers the screen; the round's clock stops meanwhile.
    canvas->AddComponentWith<PopupQueue>([&](PopupQueue& q) {
        q.screenBusy = [popups, loading, gift] {
            const tovrel::RedPacketManager* packets = tovrel::RedPacketManager::Instance();
            return !popups->currentPopups.empty() || !popups->currPopName.empty() || loading->IsShowing() ||
                   gift->isShow || (packets && packets->PanelShowing());
        };
    });

    GameObject* game = GameObject::Create("GameManager");
    game->AddComponentWith<Config>([](Config& c) {
        c.MaxLevel = kMaxLevel;
        c.LevelPerMap = 60;
        // The worlds' names as the system language shows them.
        for (const char* name : {"Bamboo Grove", "Jade Hills", "Lantern Night", "Sakura Dawn", "Moon Sea",
                                 "Tea Terrace", "Crane Lake", "Silk Road", "Dragon Gate", "Golden Palace"})
            c.MapName.push_back(TovrelGames::i18n::Lang::Text(name));
        c.GiftPerDay = {1, 1, 2, 2, 3, 5};  // steps 0..5 of the daily-gift ladder
        c.BoxGift = 1;
        c.VideosGift = 1;
    });
    game->AddComponentWith<PuzzleMatchManager>([&](PuzzleMatchManager& m) {
        m.BaseScene = popups;
        m.gameMaxLevel = kMaxLevel;
        m.gameMinRandomLevel = 100;
    });
    WireRoundResume(game, popups, home, stage, daily, gift, achi, play, loading);
    HideRobEntryUnder(game, [popups, gift] { return !popups->currentPopups.empty() || gift->isShow; });
    KeepFloatingButtonsClear(game);
    game->AddComponentWith<SceneManager>([&](SceneManager& s) {
        s.LoadingController = loading;
        s.PlayGameController = play;
        s.RateURL = std::string("market://details?id=") + engine::Application::identifier;
        s.MoreGameURL = kMoreGameUrl;
        s.HomeController = home;
        s.MapStageController = stage;
        s.homePlayAction = [home] { home->OnPlayClick(); };
        s.showHome = [home] { home->ShowHome(); };
        // The campaign screens stay up beneath a round; the back action then belongs to the round.
        s.isHomeShowing = [home, play] { return home->IsShowing && !play->IsShowing; };
        s.isStageShowing = [stage, play] { return stage->IsShowing && !play->IsShowing; };
        s.stageBack = [stage] { stage->OnBackClick(); };
        s.closeTopPopup = [popups] { return popups->BackOnTopPopup(); };
    });
}

}  // namespace scene
