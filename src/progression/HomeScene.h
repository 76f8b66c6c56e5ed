#pragma once
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Slider.h"
#include "engine/Toggle.h"
#include "ui/BaseScene.h"

// The launcher the application opens first: the privacy-policy switch and the play button. It
// loads the main scene in the background and, once the player taps play with consent given,
// fills the loading bar and lets the main scene replace it.
class HomeScene : public BaseScene {
public:
    static constexpr const char* kMainScene = "OneSceneOnly";
    // Preference: 1 once the player switched the consent on, 0 after switching it off again.
    static constexpr const char* kConsentKey = "privacy_consent";

    engine::Toggle* PrivacyPolicy = nullptr;
    engine::GameObject* Progress = nullptr;  // the loading bar group, hidden until play
    engine::GameObject* Play = nullptr;
    engine::Slider* slider = nullptr;
    std::shared_ptr<engine::AsyncOperation> _scene;
    std::string privacyPolicyUrl;  // setting: the privacy-policy page

    // Sets the target frame rate to 60.
    void Awake() override;
    // Puts the consent switch as the player left it in an earlier run and remembers every change;
    // initialises the game configuration and starts loading the main scene.
    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;

    // The play button: without consent only the tip "请同意隐私政策"; else the loading bar runs
    // and the main scene follows.
    void PerformTransition();
    // Opens the privacy-policy page in the browser.
    void OpenPrivacyPolicy();

private:
    engine::Routine LoadScene();
    engine::Routine WaitForLoad();
    bool transitioning_ = false;
};
