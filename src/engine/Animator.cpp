#include "engine/Animator.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {

void Animator::Play(const std::string& state)
{
    auto it = states.find(state);
    if (it == states.end()) {
        Log::Warning("Animator on " + std::string(gameObject() ? gameObject()->name() : "?") + ": no state named " +
                     state);
        return;
    }
    current_ = state;
    time_ = 0;
    if (it->second.pose && gameObject()) it->second.pose(*gameObject(), 0);
}

void Animator::SetTrigger(const std::string& name)
{
    // Checked first so that a trigger without a state passes silently, where Play would log a
    // warning.
    if (states.count(name)) Play(name);
}

bool Animator::GetBool(const std::string& name) const
{
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

float Animator::normalizedTime() const
{
    auto it = states.find(current_);
    if (it == states.end()) return 0;
    if (it->second.length <= 0) return 1;  // a static state is done as soon as it is entered
    // A looping state's time is not wrapped, so 5 seconds into a 2-second loop this gives 2.5.
    return time_ / it->second.length;
}

void Animator::OnEnable()
{
    // An object enabled again keeps the state it was in; the default is for the first time only.
    if (current_.empty() && !defaultState.empty()) Play(defaultState);
}

void Animator::Update()
{
    auto it = states.find(current_);
    if (it == states.end() || !gameObject()) return;
    const State& state = it->second;
    if (state.length <= 0) return;
    // The pose moves on in the next frame too. An endless loop nobody can see (on a screen faded
    // out or covered by another) does not keep a resting window awake: it catches up in whatever
    // frame comes. A state that ends runs its course at the full rate, seen or not.
    if (speed != 0 && (!state.loop || Engine::ShownInLastDraw(gameObject()))) Engine::RequestFrame();
    time_ = std::max(0.0f, time_ + Time::deltaTime() * speed);
    if (state.loop) {
        if (state.pose) state.pose(*gameObject(), std::fmod(time_, state.length) / state.length);
        return;
    }
    if (time_ < state.length) {
        if (state.pose) state.pose(*gameObject(), time_ / state.length);
        return;
    }
    time_ = state.length;
    if (state.pose) state.pose(*gameObject(), 1);
    if (!state.next.empty() && states.count(state.next)) Play(std::string(state.next));
}

std::vector<std::string> SkeletonAnimation::AnimationNames() const
{
    std::vector<std::string> names;
    for (const Clip& clip : clips) names.push_back(clip.name);
    return names;
}

bool SkeletonAnimation::SetAnimation(const std::string& name, int loopCount)
{
    for (const Clip& clip : clips) {
        if (clip.name != name) continue;
        current_ = name;
        length_ = std::max(0.0f, clip.length);
        time_ = 0;
        // Zero plays would show nothing; it means once. Any negative count loops forever.
        loopsLeft_ = loopCount == 0 ? 1 : (loopCount < 0 ? -1 : loopCount);
        complete_ = false;
        return true;
    }
    // An unknown name leaves the running clip untouched.
    return false;
}

bool SkeletonAnimation::SetAnimationToEnd(const std::string& name)
{
    if (!SetAnimation(name, 1)) return false;
    // SetAnimation has just started the clip; marking it complete makes Update return early, so
    // the listener is not called.
    loopsLeft_ = 0;
    complete_ = true;
    time_ = length_;
    return true;
}

void SkeletonAnimation::Update()
{
    if (current_.empty() || complete_) return;
    if (timeScale != 0 && (loopsLeft_ >= 0 || Engine::ShownInLastDraw(gameObject()))) Engine::RequestFrame();
    time_ = std::max(0.0f, time_ + Time::deltaTime() * timeScale);
    if (time_ < length_) return;
    if (loopsLeft_ < 0) {
        time_ = length_ > 0 ? std::fmod(time_, length_) : 0;
        return;
    }
    // A long frame can finish several loops at once.
    int finished = length_ > 0 ? static_cast<int>(std::min<double>(time_ / length_, loopsLeft_)) : loopsLeft_;
    loopsLeft_ -= finished;
    if (loopsLeft_ > 0) {
        time_ -= finished * length_;
        return;
    }
    loopsLeft_ = 0;
    complete_ = true;
    time_ = length_;
    std::string name = current_;  // the listener may start another animation
    if (onComplete) onComplete(name);
}

}  // namespace engine
