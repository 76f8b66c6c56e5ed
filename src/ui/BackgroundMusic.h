#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/AudioSource.h"
#include "engine/Component.h"
#include "engine/Resources.h"

// The background-music player: switches the looping track between the level map and the play
// screen, and mutes or resumes it for the music switch.
class BackgroundMusic : public engine::Cloneable<BackgroundMusic> {
public:
    static inline BackgroundMusic* instance = nullptr;
    // Shows the level map's clouds with the map's track and hides them with any other; the
    // scene points it at the map, which lives above this folder.
    static inline std::function<void(bool)> showClouds;

    engine::AudioSource* audioSource = nullptr;
    std::vector<std::shared_ptr<const engine::AudioClip>> clipBacks;        // scene data
    std::map<std::string, std::shared_ptr<const engine::AudioClip>> clips;  // by clip name

    // Becomes the instance and indexes the clips by name (the last part of their path).
    void Awake() override;
    // Mutes when music is switched off, then plays.
    void Start() override;
    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& map) override;

    // Plays track `name` after half a second (muted while music is off); the map's track hides
    // the banner advertisement and shows the map's clouds, every other shows the banner and hides them.
    void SwitchMusic(const std::string& name);
    // Mutes the music.
    void Stop();
    // Unmutes and plays the music.
    void Continue();

private:
    bool MusicOff() const;
};
