#pragma once
#include <memory>
#include <string>

#include "engine/Image.h"
#include "ui/Popup.h"

// The pause button's pop-up: sound and music switches, leaving the round (through the exit
// pop-up) and going back to the board.
class InGameSettingsPopup : public Popup {
public:
    static inline const std::string Path = "Popups/InGameSettingsPopup";

    engine::Image* soundIcon = nullptr;
    engine::Image* musicIcon = nullptr;
    std::shared_ptr<const engine::Sprite> soundOn, soundOff, musicOn, musicOff;

    // Shows the switches' states, then fires onOpen.
    void Start() override;

    // Flips the sound effects, stores the state in "sound_enabled", applies the effect volume
    // and refreshes the play screen's sound icon.
    void OnSoundClick();
    // Flips "music_enabled" and mutes or unmutes the music.
    void OnMusicClick();
    // Closes and opens the exit pop-up.
    void OnExitClick();
    // Resumes the round (the pause button's action again) and closes.
    void OnCancelClick();
    // The back action is the cancel: the round resumes.
    void OnBackAction() override;

    // Draws the two icons from "sound_enabled" and "music_enabled".
    void ShowState();
    void RemapReferences(const engine::CloneMap& map) override;
};
