#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {

// State machine stand-in: named states, each optionally with a length and a pose function that
// animates the object; Play(state) switches at once. Triggers and bools are stored for scene logic.
class Animator : public Cloneable<Animator> {
public:
    struct State {
        float length = 0;  // seconds; 0: a static state
        bool loop = false;
        std::function<void(GameObject&, float normalizedTime)> pose;
        std::string next;  // state entered when a non-looping state ends ("" stays)
    };
    std::map<std::string, State> states;
    std::string defaultState;
    float speed = 1;

    void Play(const std::string& state);
    void SetTrigger(const std::string& name);  // plays the state of the same name when one exists
    void SetBool(const std::string& name, bool value) { bools_[name] = value; }
    bool GetBool(const std::string& name) const;
    const std::string& currentState() const { return current_; }
    float normalizedTime() const;
    void OnEnable() override;
    void Update() override;

private:
    std::string current_;
    float time_ = 0;
    std::map<std::string, bool> bools_;
};

// Stand-in for a skeletal animation: named clips with lengths; plays one a number of times
// (-1: forever) and then holds the clip's last-frame pose.
class SkeletonAnimation : public Cloneable<SkeletonAnimation> {
public:
    struct Clip {
        std::string name;
        float length = 1;
    };
    std::vector<Clip> clips;
    float timeScale = 1;
    std::function<void(const std::string&)> onComplete;  // after the last loop

    std::vector<std::string> AnimationNames() const;
    bool SetAnimation(const std::string& name, int loopCount);
    // Holds the last-frame pose of `name` at once, as if it had played out (no onComplete).
    bool SetAnimationToEnd(const std::string& name);
    const std::string& currentAnimation() const { return current_; }
    int loopsLeft() const { return loopsLeft_; }
    bool isComplete() const { return complete_; }
    float clipTime() const { return time_; }
    // Holding the last frame after the loops ran out.
    bool atLastFrame() const { return complete_; }
    void Update() override;

private:
    std::string current_;
    float length_ = 0, time_ = 0;
    int loopsLeft_ = 0;
    bool complete_ = false;
};

}  // namespace engine
