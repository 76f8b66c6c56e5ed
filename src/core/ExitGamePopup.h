#pragma once
#include <string>

#include "ui/Popup.h"

// Asks before leaving a round from the in-round settings: leaving costs a life; resume and close
// go back to the board.
class ExitGamePopup : public Popup {
public:
    static inline const std::string Path = "Popups/ExitGamePopup";

    // Spends a life, hides the banner, runs the play screen's back action, switches to the map
    // music and closes.
    void OnExitClick();
    // Resumes the round (the pause button's action again) and closes.
    void OnResumeClick();
    // As resume.
    void OnCloseClick();
    // The back action is the resume.
    void OnBackAction() override;
};
