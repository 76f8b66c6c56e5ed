#pragma once
#include <string>

#include "engine/Canvas.h"
#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/Tween.h"

namespace tovrel {

// The toast every part of the game uses for short messages: a strip with a text that rises
// over the screen for two seconds and fades out. The newest toast component replaces any
// earlier one, and a new message restarts the rise.
class BubbleManager : public engine::Cloneable<BubbleManager> {
public:
    static BubbleManager* Instance() { return instance_; }

    engine::Text* tipsText = nullptr;
    engine::Image* tipsBG = nullptr;
    engine::TweenPtr tipsAnim;            // the running rise
    engine::CanvasGroup* fade = nullptr;  // scene data: fades the strip out at the end of the rise

    // Replaces an earlier toast, sizes the strip to the screen and hides it.
    void Awake() override;
    void OnDestroy() override;
    // A rise cancelled from outside (a new board cancels every tween) ends the toast: left alone
    // it would stand frozen over the screen.
    void Update() override;
    void RemapReferences(const engine::CloneMap& map) override;

    // Shows `tips` in the system language (a text of the language files is shown as its twin,
    // any other as given), rising from below the middle; replaces a toast in flight.
    void ShowTips(const std::string& tips);
    // The toast "金币不足" (not enough coins).
    void ShowNoEnoughMoney();

private:
    // The canvas size in canvas units (the screen as the UI sees it).
    engine::Vec2 ScreenSize() const;
    void Hide();
    engine::TweenPtr fadeAnim_;
    static inline BubbleManager* instance_ = nullptr;
};

}  // namespace tovrel
