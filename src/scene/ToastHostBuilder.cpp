#include "config/Lang.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "engine/Scene.h"
#include "scene/Builders.h"
#include "scene/SceneKit.h"
#include "ui/BubbleManager.h"

namespace scene {

using engine::GameObject;

namespace {

// A data folder that cannot be written (full, read-only) is said to the player once, at the
// first screen: without it every win would look saved and be gone at the next start.
void TellIfProgressIsNotSaved(tovrel::BubbleManager& bubble)
{
    static bool told = false;
    if (told || !engine::Preferences::InMemoryOnly()) return;
    told = true;
    bubble.ShowTips(TovrelGames::i18n::Lang::Instance().translate("ProgressNotSaved"));
}

}  // namespace

GameObject* BuildToastHost()
{
    // A link that no browser could open is said on the toast.
    engine::Application::SetUrlFailureHandler([](const std::string&) {
        if (auto* bubble = tovrel::BubbleManager::Instance())
            bubble->ShowTips(TovrelGames::i18n::Lang::Instance().translate("LinkNotOpened"));
    });
    if (auto* existing = tovrel::BubbleManager::Instance(); existing && existing->gameObject()) {
        TellIfProgressIsNotSaved(*existing);
        return existing->gameObject()->Root();
    }
    GameObject* canvas = kit::Canvas("BubbleCanvas", 1000);
    // A rounded dark strip: the inner panel, darkened and sliced to any width.
    engine::Image* strip = kit::Picture("Bubble", canvas, "UI/panel_inner", {0, 0}, {864, 96}, {1, 1, 1, 1});
    strip->color = {0.16f, 0.13f, 0.11f, 0.9f};
    strip->type = engine::Image::Type::Sliced;
    strip->sliceBorder = 40;
    GameObject* obj = strip->gameObject();
    auto* group = obj->AddComponentWith<engine::CanvasGroup>([](engine::CanvasGroup& g) {
        g.blocksRaycasts = false;
        g.interactable = false;
    });
    engine::Text* text = kit::Label("Text", obj, "", {0, 0}, {820, 90}, 44, engine::Color::White());
    kit::Stretch(text->gameObject());
    text->bestFit = true;
    text->minSize = 20;
    auto* bubble = obj->AddComponentWith<tovrel::BubbleManager>([&](tovrel::BubbleManager& b) {
        b.tipsText = text;
        b.tipsBG = strip;
        b.fade = group;
    });
    TellIfProgressIsNotSaved(*bubble);
    engine::SceneSystem::MarkDontDestroyOnLoad(canvas);
    return canvas;
}

}  // namespace scene
