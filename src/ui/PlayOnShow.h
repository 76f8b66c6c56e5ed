#pragma once
#include <string>

#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/GameObject.h"

// Plays a randomly chosen clip of a skeletal animation each time its object becomes active.
class PlayOnShow : public engine::Cloneable<PlayOnShow> {
public:
    engine::SkeletonAnimation* armature = nullptr;  // its own object's when unset
    std::string animationName;
    int Times = -1;  // plays; -1: forever
    int randomIndex = 0;

    // Picks a clip at random and plays it `Times` times.
    void OnEnable() override;
    void RemapReferences(const engine::CloneMap& map) override { armature = map.Map(armature); }
};
