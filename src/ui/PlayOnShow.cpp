/*
 * Reads the clip names afresh on each enable, so the draw covers what the skeleton offers then;
 * without an animation or clips it warns and plays nothing.
 */
#include "ui/PlayOnShow.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"

void PlayOnShow::OnEnable()
{
    if (!armature) armature = GetComponent<engine::SkeletonAnimation>();
    if (!armature) {
        engine::Log::Warning("PlayOnShow on " + name() + ": no skeletal animation");
        return;
    }
    auto names = armature->AnimationNames();
    if (names.empty()) {
        engine::Log::Warning("PlayOnShow on " + name() + ": the animation has no clips");
        return;
    }
    // The result indexes names directly, so the upper bound must be exclusive: 3 clips give 0, 1
    // or 2.
    randomIndex = engine::Random::Range(0, static_cast<int>(names.size()));
    animationName = names[static_cast<size_t>(randomIndex)];
    armature->SetAnimation(animationName, Times);
}
