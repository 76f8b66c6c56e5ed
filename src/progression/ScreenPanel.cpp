/*
 * Switches a panel's alpha, input flags and position together, and picks the sound icon's tint.
 */
#include "progression/ScreenPanel.h"

#include "engine/GameObject.h"

namespace screenpanel {

void SetShown(engine::CanvasGroup* group, bool shown)
{
    if (!group) return;
    group->alpha = shown ? 1.0f : 0.0f;
    group->interactable = shown;
    group->blocksRaycasts = shown;
    if (engine::GameObject* panel = group->gameObject())
        panel->SetLocalPosition(shown ? engine::Vec3{0, 0, 0} : engine::Vec3{10000, 10000, 0});
}

engine::Color SoundIconColor(bool effectsOn)
{
    if (effectsOn) return {1, 1, 1, 1};
    // About 0.54; used for alpha as well, it makes the off icon partly transparent besides grey.
    constexpr float grey = 137.0f / 255.0f;
    return {grey, grey, grey, grey};
}

}  // namespace screenpanel
