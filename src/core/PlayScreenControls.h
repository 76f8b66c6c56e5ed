#pragma once
#include <memory>

#include "engine/Component.h"
#include "engine/WallClock.h"

namespace engine {
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace engine

// The play screen's own controls beside the board: the two pause buttons and the folding quit and
// replay buttons, the sound switch, the button list that slides away under its handle, the settings
// entry, the back action, the gift notice, the daily notice and the rate prompt. It owns their state
// and pauses, resumes or hides the round only through its Host (the play controller).
class PlayScreenControls : public engine::Component {
public:
    // What the controls may do to the round.
    class Host {
    public:
        virtual ~Host() = default;
        // The round pauses (status Pause) and is kept.
        virtual void PauseRound() = 0;
        // The round resumes (UnPause).
        virtual void ResumeRound() = 0;
        // The play screen hides (HidePlayGame).
        virtual void HideScreen() = 0;
    };

    // Scene objects (any may be null).
    engine::GameObject* Pause = nullptr;     // pause panel
    engine::GameObject* Rate = nullptr;      // rate dialog
    engine::GameObject* PauseBtn = nullptr;  // the fold-away point of Quit and Replay
    engine::GameObject* Quit = nullptr;
    engine::GameObject* Replay = nullptr;
    engine::Image* SoundIcon = nullptr;
    engine::GameObject* BtnList = nullptr;
    engine::GameObject* MoveBtn = nullptr;
    engine::Image* MoveBtnImg = nullptr;
    std::shared_ptr<const engine::Sprite> Up, Down;
    engine::GameObject* PopUpGift = nullptr;
    engine::GameObject* DailyNotif = nullptr;
    engine::Text* DailyText = nullptr;
    engine::Text* CurrentDaily = nullptr;
    int TimeDelayHideDaily = 5;

    // State.
    bool isClickPause = false;   // the pause button's dialog is open
    bool clickingPause = false;  // a pause-button action is under way; further taps are ignored
    bool IsHideBtn = false;      // the button list is slid away
    float DefautBtnListY = 0, DefaultMoveY = 0, NextBtnY = 0, NextMoveY = 0;
    int tweenBtn = -1, tweenMove = -1;

    // Whom the controls pause, resume and hide (null: the round is left alone).
    void SetHost(Host* host) { host_ = host; }

    // Records the rest and slid-away heights of the button list and its handle, once (the play
    // controller calls it at its own first activation, which may come first).
    void Start() override;

    // A new board: the pause panel hidden.
    void HidePausePanel();
    // The screen comes up: the gift notice hidden, the pause buttons folded, the sound icon current.
    void OnScreenShown();
    // Hides the daily notice after TimeDelayHideDaily seconds (a schedule, not a tween: cancelling
    // every tween must not leave the notice on screen).
    void delayHideDailyNotif();
    // Shows the daily notice for the day `date`.
    void showDaily(engine::DateTime date);

    void OnPauseGameClick();
    void OnPauseClick();
    void OnHidePause();
    void OnSoundClick();
    void CheckSoundIcon();
    void OnHideBtnListClick();
    void OnSettingClick();
    void OnBackClick();
    void onButtonPopUpOkClick();
    // Counts a rate prompt occasion; shows the rate dialog when its turn has come.
    void OnShowRate(bool isShowRate);

private:
    Host* host_ = nullptr;
    bool started_ = false;
};
