/*
 * Loads the main scene behind the launcher while holding back its activation, and releases it once
 * the player has agreed and the bar is full. Start begins the load at the end of a frame;
 * PerformTransition checks the consent and starts WaitForLoad. Both routines share _scene: one
 * creates it, the other waits for it and finally allows the activation.
 */
#include "progression/HomeScene.h"

#include "ads/GameConfigManager.h"
#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "engine/Time.h"
#include "ui/BubbleManager.h"

void HomeScene::Awake()
{
    engine::Application::targetFrameRate = 60;
}

void HomeScene::Start()
{
    // The player's answer outlives the run: a given consent is not asked for again.
    if (PrivacyPolicy) {
        // A stored 0, or no entry, leaves the switch as the scene set it.
        if (engine::Preferences::GetInt(kConsentKey, 0) == 1) PrivacyPolicy->SetIsOnWithoutNotify(true);
        PrivacyPolicy->onValueChanged.AddListener(
            "HomeScene.RememberConsent", [](bool on) { engine::Preferences::SetInt(kConsentKey, on ? 1 : 0); });
    }
    if (GameConfigManager* config = GameConfigManager::Instance()) config->Init();
    StartRoutine(LoadScene(), "LoadScene");
}

void HomeScene::RemapReferences(const engine::CloneMap& map)
{
    PrivacyPolicy = map.Map(PrivacyPolicy);
    Progress = map.Map(Progress);
    Play = map.Map(Play);
    slider = map.Map(slider);
}

engine::Routine HomeScene::LoadScene()
{
    co_await engine::EndOfFrame();
    _scene = engine::SceneSystem::LoadSceneAsync(kMainScene);
    _scene->allowSceneActivation = false;
}

void HomeScene::PerformTransition()
{
    // A missing switch counts as no consent here.
    if (!PrivacyPolicy || !PrivacyPolicy->isOn()) {
        if (auto* bubble = tovrel::BubbleManager::Instance()) bubble->ShowTips("请同意隐私政策");
        return;
    }
    // A second tap while the bar fills changes nothing.
    if (transitioning_) return;
    transitioning_ = true;
    if (Play) Play->SetActive(false);
    if (Progress) Progress->SetActive(true);
    StartRoutine(WaitForLoad(), "WaitForLoad");
}

engine::Routine HomeScene::WaitForLoad()
{
    // A tap in the very first frame comes before the load has been started.
    while (!_scene) co_await engine::NextFrame();
    auto bar = [this](float v) {
        if (slider) slider->SetValue(v);
    };
    bar(_scene->progress());
    // Activation is still held back at this point, so 0.9 counts as loaded and the loop does not
    // depend on isDone alone.
    while (!_scene->isDone() && _scene->progress() < 0.9f) {
        bar(_scene->progress());
        co_await engine::NextFrame();
    }
    // The rest of the bar fills at one unit per second: from 0.4 it takes about 0.6 s, even if
    // loading has already finished.
    float value = slider ? slider->value() : _scene->progress();
    while (value < 1) {
        value += engine::Time::deltaTime();
        bar(value);
        co_await engine::NextFrame();
    }
    _scene->allowSceneActivation = true;
}

void HomeScene::OpenPrivacyPolicy()
{
    engine::Application::OpenURL(privacyPolicyUrl);
}
