/*
 * Switches a panel between shown and hidden by setting its canvas group and its position together,
 * and supplies the matching icon tint for the sound switch.
 */
#include "ui/ScreenPanel.h"

#include "engine/GameObject.h"

namespace screenpanel {

void SetShown(engine::CanvasGroup* group, bool shown, engine::GameObject* panel, Park park)
{
    if (group) {
        group->alpha = shown ? 1.0f : 0.0f;
        group->interactable = shown;
        group->blocksRaycasts = shown;
    }
    // A panel without a group is still moved; only the fading and input steps are skipped.
    if (!panel && group) panel = group->gameObject();
    if (!panel) return;
    constexpr engine::Vec3 kFarAway{10000, 10000, 0};
    if (shown)
        panel->SetLocalPosition({0, 0, 0});
    else if (park == Park::World)
        panel->SetPosition(kFarAway);
    else
        panel->SetLocalPosition(kFarAway);
}

engine::Color SoundIconColor(bool effectsOn)
{
    if (effectsOn) return {1, 1, 1, 1};
    constexpr float grey = 137.0f / 255.0f;
    return {grey, grey, grey, grey};
}

}  // namespace screenpanel
