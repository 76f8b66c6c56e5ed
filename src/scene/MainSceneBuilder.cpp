#include <string>

#include "engine/AudioSource.h"
#include "engine/Preferences.h"
#include "engine/Resources.h"
#include "ui/BackgroundMusic.h"
#include "ui/SoundManager.h"
#include "scene/Builders.h"
#include "scene/SceneKit.h"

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

}  // namespace

int ChosenBackground()
{
    int n = engine::Preferences::GetInt("BACKGROUND", 0);
    return n >= 0 && n < kBackgrounds ? n : 0;
}

void BuildMainScene()
{
    GameObject* canvas = kit::Canvas("MainCanvas");
    auto* bg = kit::Picture("Background", canvas, "Backgrounds/" + std::to_string(ChosenBackground()), {0, 0},
                            {1080, 1920}, {0.12f, 0.3f, 0.22f, 1});
    kit::Stretch(bg->gameObject());

    // Until the screens exist, a title panel stands in the middle.
    auto* panel = kit::Picture("TitlePanel", canvas, "UI/panel_small", {0, 120}, {800, 525}, {1, 0.97f, 0.88f, 1});
    kit::ShadowLabel("Title", panel->gameObject(), "Mahjong", {0, 110}, {700, 150}, 110, {0.55f, 0.2f, 0.08f, 1});
    GameObject* tiles = kit::Node("Tiles", panel->gameObject(), {0, -90}, {700, 200});
    const int faces[] = {0, 9, 18, 27, 31};
    for (int i = 0; i < 5; ++i)
        kit::Picture("Tile" + std::to_string(i), tiles, "Tiles/0/" + std::to_string(faces[i]), {-240.0f + 120 * i, 0},
                     {112, 140});

    BuildSound();
    BuildToastHost();
}

}  // namespace scene
