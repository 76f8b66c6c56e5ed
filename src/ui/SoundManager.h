#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/AudioSource.h"
#include "engine/Component.h"

// Plays the game's sound effects by id and keeps the effect and music volumes. Every screen
// plays its effects through SoundOn; the scene lists one audio source per id, in id order.
class SoundManager : public engine::Cloneable<SoundManager> {
public:
    enum SoundIngame : int32_t {
        FlipCard = 0,
        MatchCard = 1,
        MatchJoker = 2,
        AddStar = 3,
        OpenPopup = 4,
        NoMatch = 5,
        Win = 6,
        Lose = 7,
        Click = 8,
        Bonus = 9,
        Daily = 10,
        PlayGameBtn = 11,
        star1 = 12,
        star2 = 13,
        star3 = 14,
        Mismatch = 15,  // two different faces picked one after the other
    };

    static inline SoundManager* instance = nullptr;

    std::vector<engine::AudioSource*> AllSound;  // one per id, in id order
    float currentSound = 1;                      // effect volume
    float currentMusic = 1;                      // music volume
    std::string MUSIC_VOLUME = "MUSIC_VOLUME";
    std::string SOUND_VOLUME = "SOUND_VOLUME";
    engine::AudioSource* BgMusic = nullptr;
    engine::AudioSource* ClickBtn = nullptr;  // kept from the scene; not used

    // Becomes the instance; stores volumes of 1 when absent and reads both.
    void Awake() override;
    // Starts the music (IsOnMusic).
    void Start() override;
    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& map) override;

    // Starts the music at the music volume unless it is already playing.
    void IsOnMusic();
    // Plays effect `id` from its start at the effect volume (restarting it when playing); ids
    // outside the list do nothing.
    void SoundOn(int id);
    // Stores and applies the music volume.
    void SetMusic(float value);
    // Stores the effect volume; the next effects play at it.
    void SetSound(float value);
};
