#include <string>

#include "core/Config.h"
#include "core/LoadingController.h"
#include "core/PlayGameController.h"
#include "core/PuzzleMatchManager.h"
#include "core/SceneManager.h"
#include "core/TitleScreen.h"
#include "engine/AudioSource.h"
#include "engine/Preferences.h"
#include "engine/Resources.h"
#include "scene/Builders.h"
#include "scene/RoundBuilders.h"
#include "scene/SceneKit.h"
#include "ui/BackgroundMusic.h"
#include "ui/BaseScene.h"
#include "ui/SoundManager.h"
#include "core/WinPopup.h"

namespace scene {

using engine::Color;
using engine::GameObject;

namespace {

constexpr int kBackgrounds = 5;

// The effect clips in SoundIngame id order.
const char* const kEffects[] = {"FlipCard", "MatchCard", "MatchJoker", "AddStar", "OpenPopup",
                                "NoMatch",  "Win",       "Lose",       "Click",   "Bonus",
                                "Daily",    "PlayGameBtn", "star1",    "star2",   "star3"};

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

// The screen the main scene opens on until the level map exists: the logo, the campaign's
// frontier level, the stars earned and a play button for the frontier.
TitleScreen* BuildTitleScreen(GameObject* canvas)
{
    const Color cream{1, 0.97f, 0.88f, 1};
    GameObject* screen = kit::Node("TitleScreen", canvas, {0, 0}, {1080, 1920});
    kit::Stretch(screen);
    auto* group = screen->AddComponent<engine::CanvasGroup>();
    kit::Logo(screen, {0, 430}, false);
    engine::Text* level = kit::ShadowLabel("Level", screen, "LEVEL 1", {0, -150}, {800, 110}, 86, cream);
    GameObject* stars = kit::Node("Stars", screen, {0, -260}, {400, 90});
    kit::Picture("Star", stars, "UI/star_on", {-50, 0}, {84, 84});
    engine::Text* total =
        kit::Label("Total", stars, "0", {110, 0}, {200, 90}, 60, cream, engine::TextAnchor::MiddleLeft, true);
    auto* title = screen->AddComponentWith<TitleScreen>([&](TitleScreen& t) {
        t.Panel = group;
        t.LevelText = level;
        t.StarsText = total;
    });
    kit::SpriteButton("Play", screen, "button_green", "PLAY", {0, -470}, {570, 225}, "TitleScreen.OnPlayClick",
                      [title] { title->OnPlayClick(); });
    return title;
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

    GameObject* canvas = kit::Canvas("MainCanvas");
    auto* bg = kit::Picture("Background", canvas, "Backgrounds/" + std::to_string(ChosenBackground()), {0, 0},
                            {1080, 1920}, {0.12f, 0.3f, 0.22f, 1});
    kit::Stretch(bg->gameObject());
    TitleScreen* title = BuildTitleScreen(canvas);
    PlayGameController* play = BuildPlayScreen(canvas)->GetComponent<PlayGameController>();
    GameObject* loadingScreen = BuildLoadingScreen(canvas);
    auto* loading = loadingScreen->GetComponent<LoadingController>();
    title->PlayGameController = play;
    // The rate prompt comes up at the start of a fresh round once enough rounds were won.
    play->onShown = [play] {
        if (play->CurrentStatus == PlayGameController::GameStatus::Normal && play->Board().TilesOnBoard() > 0)
            play->OnShowRate(true);
    };
    title->LoadingPanel = loadingScreen->GetComponent<engine::CanvasGroup>();

    // Pop-ups open over every screen of the main canvas.
    auto* popups = canvas->AddComponentWith<BaseScene>([&](BaseScene& b) { b.canvas = canvas; });

    GameObject* game = GameObject::Create("GameManager");
    game->AddComponentWith<Config>([](Config& c) {
        c.MaxLevel = kMaxLevel;
        c.LevelPerMap = 60;
        c.MapName = {"Bamboo Grove", "Jade Hills", "Lantern Night", "Sakura Dawn", "Moon Sea",
                     "Tea Terrace", "Crane Lake", "Silk Road", "Dragon Gate", "Golden Palace"};
        c.GiftPerDay = {1, 1, 2, 2, 3, 3, 5};
        c.BoxGift = 1;
        c.VideosGift = 1;
    });
    game->AddComponentWith<PuzzleMatchManager>([&](PuzzleMatchManager& m) {
        m.BaseScene = popups;
        m.gameMaxLevel = kMaxLevel;
        m.gameMinRandomLevel = 100;
    });
    game->AddComponentWith<SceneManager>([&](SceneManager& s) {
        s.LoadingController = loading;
        s.PlayGameController = play;
        s.isHomeShowing = [title] { return title->Shown(); };
    });
}

}  // namespace scene
