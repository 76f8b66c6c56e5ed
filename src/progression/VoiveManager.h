#pragma once
#include <memory>

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Resources.h"

// Shows the music and sound switches' state on their icons.
class VoiveManager : public engine::Cloneable<VoiveManager> {
public:
    std::shared_ptr<const engine::Sprite> noVoice, haveVoice, noMusic, haveMuisc;
    engine::Image* musicIcon = nullptr;
    engine::Image* voiceIcon = nullptr;

    // Draws both icons from the stored switches.
    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;

    // Both icons from "music_enabled" and "sound_enabled" (0 = off).
    void UpdateButtons();
    // The music icon: crossed out when `state` (music off).
    void UpdateMusic(bool state);
    // The sound icon: crossed out when `state` (sound off).
    void UpdateVoice(bool state);
};
