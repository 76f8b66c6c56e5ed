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

// The screen the main scene opens on until the level map exists: the title and a play button
// for the campaign's frontier level.
TitleScreen* BuildTitleScreen(GameObject* canvas)
{
    GameObject* screen = kit::Node("TitleScreen", canvas, {0, 0}, {1080, 1920});
    kit::Stretch(screen);
    auto* group = screen->AddComponent<engine::CanvasGroup>();
    auto* panel = kit::Picture("TitlePanel", screen, "UI/panel_small", {0, 220}, {800, 525}, {1, 0.97f, 0.88f, 1});
    kit::ShadowLabel("Title", panel->gameObject(), "Mahjong", {0, 110}, {700, 150}, 110, {0.55f, 0.2f, 0.08f, 1});
    GameObject* tiles = kit::Node("Tiles", panel->gameObject(), {0, -90}, {700, 200});
    const int faces[] = {0, 9, 18, 27, 31};
    for (int i = 0; i < 5; ++i)
        kit::Picture("Tile" + std::to_string(i), tiles, "Tiles/0/" + std::to_string(faces[i]), {-240.0f + 120 * i, 0},
                     {112, 140});
    engine::Text* level = kit::ShadowLabel("Level", screen, "LEVEL 1", {0, -170}, {800, 110}, 80, {1, 0.95f, 0.8f, 1});
    auto* title = screen->AddComponentWith<TitleScreen>([&](TitleScreen& t) {
        t.Panel = group;
        t.LevelText = level;
    });
    kit::SpriteButton("Play", screen, "button_green", "PLAY", {0, -400}, {570, 225}, "TitleScreen.OnPlayClick",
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
