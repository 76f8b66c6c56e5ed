#pragma once
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Resources.h"

namespace engine {

// A sound player: a clip, volume, mute and loop. Playing state follows the clip length on the
// game's real time, so headless runs see the same states as the window.
class AudioSource : public Cloneable<AudioSource> {
public:
    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    bool playOnAwake = false;

    AudioSource();
    AudioSource(const AudioSource& o);
    ~AudioSource() override;

    float volume() const { return volume_; }
    void SetVolume(float v);
    bool mute() const { return mute_; }
    void SetMute(bool m);
    void SetClip(const std::string& path);

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    void PlayOneShot(const std::shared_ptr<const AudioClip>& c, float volumeScale = 1);
    bool isPlaying() const;
    double playStartedAt() const { return startedAt_; }
    int playCount() const { return playCount_; }  // how many times Play ran (tests, driver)

    void Start() override;
    void OnDestroy() override;

    // The state the driver's `inspect` shows: clip, volume, mute, loop and whether it plays.
    std::string DescribeJson() const override;

private:
    float EffectiveVolume() const { return mute_ ? 0.0f : volume_; }
    int voice_;
    float volume_ = 1;
    bool mute_ = false;
    bool playing_ = false, paused_ = false;
    double startedAt_ = 0, pausedAt_ = 0;
    int playCount_ = 0;
};

}  // namespace engine
