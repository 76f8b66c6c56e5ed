/*
 * Builds the dressing that the round's panels share: a dim layer to block the board, a titled
 * panel to sit on it, a breathing glow and a shrinking close state. Nothing is kept here, so
 * callers hold what is returned. Tints are set after kit::Picture returns, because its fallback
 * colour applies only when the sprite is missing.
 */
#include "scene/RoundLook.h"

#include <algorithm>

#include "engine/Animator.h"
#include "engine/Tween.h"
#include "scene/SceneKit.h"

namespace scene::roundlook {

engine::GameObject* DimLayer(const std::string& name, engine::GameObject* parent, float alpha)
{
    engine::GameObject* layer = kit::Node(name, parent, {0, 0}, {1080, 1920});
    kit::Stretch(layer);
    engine::Image* veil = kit::Picture("Veil", layer, "UI/white", {0, 0}, {1080, 1920}, {0, 0, 0, 1});
    kit::Stretch(veil->gameObject());
    veil->color = {0.02f, 0.06f, 0.04f, alpha};
    veil->raycastTarget = true;  // the board under the layer takes no taps
    return layer;
}

engine::GameObject* Panel(const std::string& name, engine::GameObject* parent, engine::Vec2 pos, engine::Vec2 size,
                          const std::string& title)
{
    engine::Image* body = kit::Picture(name, parent, "UI/panel_small", pos, size, kCream);
    body->type = engine::Image::Type::Sliced;
    body->sliceBorder = 60;
    body->raycastTarget = true;
    engine::GameObject* panel = body->gameObject();
    if (!title.empty()) {
        // The ribbon overhangs the panel by 60 on either side until 900 caps it: a 760 panel gets
        // 880 by about 203, an 820 one 900 by about 208. The title's box and font scale with the
        // same width.
        float width = std::min(size.x + 120, 900.0f);
        engine::Image* ribbon = kit::Picture("Ribbon", panel, "UI/ribbon", {0, size.y / 2 - 10},
                                             {width, width * 180 / 780}, {0.8f, 0.25f, 0.15f, 1});
        kit::ShadowLabel("Title", ribbon->gameObject(), title, {0, width * 0.03f}, {width * 0.75f, width * 0.11f},
                         width * 0.075f, kCream);
    }
    return panel;
}

engine::Image* Glow(const std::string& name, engine::GameObject* parent, engine::Vec2 pos, float size, float period)
{
    engine::Image* glow = kit::Picture(name, parent, "UI/glow", pos, {size, size}, {1, 1, 1, 0});
    glow->color = {1, 0.9f, 0.5f, 0.8f};
    // Both tweens share the period, so the alpha falls from 0.8 to 0.35 while the glow grows, and
    // returns as it shrinks; -1 loops without end.
    engine::Tweens::Scale(glow->gameObject(), 1.18f, period)
        ->SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
    engine::Tweens::Fade(glow, 0.35f, period)->SetEase(engine::Ease::InOutSine).SetLoops(-1, engine::LoopType::Yoyo);
    return glow;
}

void AddCloseAnimation(engine::GameObject* popup)
{
    // This only defines the state; playing "Close" is left to other code.
    popup->AddComponentWith<engine::Animator>([](engine::Animator& a) {
        engine::Animator::State close;
        close.length = 0.3f;
        close.pose = [](engine::GameObject& obj, float t) { obj.SetLocalScale(1.0f - t); };
        a.states["Close"] = close;
    });
}

}  // namespace scene::roundlook
