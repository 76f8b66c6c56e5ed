/*
 * Animates properties, runs delayed calls and plays sequences from one shared list. Update walks
 * the list once a frame and calls Advance, which uses up the delay, begins the tween and lets
 * PlayForward split the time into loops; ApplyAt then bends progress through the ease and hands it
 * to Apply. A tween placed in a sequence leaves the list and is driven by Seek from the sequence's
 * Apply. Killing just marks a tween, and Compact removes it once no callback is running, so
 * callbacks may create or kill tweens while the list is walked.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/Canvas.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/Time.h"

namespace engine {

namespace {

// An endless tween crossing more loops than this in one frame skips the rest without callbacks.
constexpr int MaxLoopsPerUpdate = 1000;
// Frame times summed in float fall a hair short of whole seconds (sixty frames of 1/60 s add up to
// 0.99999994), so a 1 s delay would end a frame late and a chain of them would drift. Times within
// this much of their end count as reached.
constexpr float TimeEpsilon = 1e-5f;
constexpr float Pi = 3.14159265358979f;
// Strength of the swing past the end values in the Back eases; a larger number swings further.
constexpr float BackOvershoot = 1.70158f;

// The facility's state. New tweens are appended at any time (also from callbacks during the
// update); ended ones leave the list in Compact, when no callback of theirs can be running.
struct Facility {
    // Shares ownership, so a tween plays on even when the caller drops the pointer it was given.
    std::vector<TweenPtr> list;
    // Incremented before use, so the first id handed out is 1.
    int nextId = 0;
    unsigned generation = 0;  // bumped by Clear, so an update in progress stops walking the list
    // Number of Fire calls now on the stack. Above zero, Compact and Clear keep the stored
    // callbacks, since releasing them could destroy a function that is still executing.
    int callbackDepth = 0;
    // True while Update walks the list; blocks a nested walk and keeps Compact from shifting the
    // indexes under it.
    bool updating = false;
    // Set when a tween is killed or nested, so Compact scans the list just when there is something
    // to remove.
    bool dirty = false;
};

Facility& TweenList()
{
    static Facility facility;
    return facility;
}

// Built once as strings, because Fire takes a string reference and a literal would construct a new
// one on each call.
const std::string OnStartLabel = "Tween.OnStart";
const std::string OnUpdateLabel = "Tween.OnUpdate";
const std::string OnStepLabel = "Tween.OnStepComplete";
const std::string OnCompleteLabel = "Tween.OnComplete";
const std::string OnKillLabel = "Tween.OnKill";
const std::string OnValueLabel = "Tween.Value";
const std::string CallbackLabel = "Sequence.Callback";

// At t = 1 this answers b itself, since a + (b - a) can miss b by a rounding error and leave a
// property slightly off its end value.
float Mix(float a, float b, float t)
{
    return t == 1 ? b : a + (b - a) * t;
}
Vec3 Mix(Vec3 a, Vec3 b, float t)
{
    return {Mix(a.x, b.x, t), Mix(a.y, b.y, t), Mix(a.z, b.z, t)};
}
Color Mix(Color a, Color b, float t)
{
    return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}
float Add(float a, float b)
{
    return a + b;
}
Vec3 Add(Vec3 a, Vec3 b)
{
    return a + b;
}
Color Add(Color a, Color b)
{
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
float Sub(float a, float b)
{
    return a - b;
}
Vec3 Sub(Vec3 a, Vec3 b)
{
    return a - b;
}
Color Sub(Color a, Color b)
{
    return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}
float Times(float a, float s)
{
    return a * s;
}
Vec3 Times(Vec3 a, float s)
{
    return a * s;
}
Color Times(Color a, float s)
{
    return {a.r * s, a.g * s, a.b * s, a.a * s};
}

// Four parabolic arcs that meet at height 1 where t is 1/2.75, 2/2.75 and 2.5/2.75, dipping to
// 0.75, 0.9375 and 0.984375 in between. For example, t = 1.5/2.75 is shifted to 0 in the second
// arc and gives 0.75.
float OutBounce(float t)
{
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Watches an object or component owned by a shared_ptr, so a tween never touches it once freed.
// Something not owned that way (a component on the stack in a test) is taken as always alive.
struct Life {
    std::weak_ptr<const void> ref;
    // Tells "no shared owner" apart from "owner gone": an empty ref also reports expired, which
    // would end the tween of an untracked object at once.
    bool tracked = false;
    template <class T>
    static Life Of(T* p)
    {
        Life life;
        if (p)
            if (auto strong = p->weak_from_this().lock()) {
                life.ref = strong;
                life.tracked = true;
            }
        return life;
    }
    bool Alive() const { return !tracked || !ref.expired(); }
};

// A tween of one property, read and written through `Access`.
template <class V, class Access>
class PropertyTween final : public Tween {
public:
    PropertyTween(Access access, V to) : access_(std::move(access)), to_(to) {}

protected:
    // The start value is read when play begins, not when the tween is made, so a tween delayed
    // until another has finished continues from where that one left the property. A relative tween
    // from 3 with `to` 2 ends at 5.
    void Begin() override
    {
        start_ = access_.Get();
        end_ = relative_ ? Add(start_, to_) : to_;
    }
    void Apply(float eased, float, int loop) override
    {
        if (loopType_ != LoopType::Incremental || loop == 0) {
            access_.Set(Mix(start_, end_, eased));
            return;
        }
        // Each incremental loop moves the whole range on by one change: for 0 to 10, loop 2 runs
        // from 20 to 30.
        V change = Sub(end_, start_);
        access_.Set(Mix(Add(start_, Times(change, float(loop))), Add(start_, Times(change, float(loop + 1))), eased));
    }
    bool TargetAlive() const override { return access_.Alive(); }

private:
    Access access_;
    V to_, start_{}, end_{};
};

// World or local position; `mask` picks the axes written (1 x, 2 y, 4 z), the others stay live.
struct PositionAccess {
    GameObject* obj;
    bool world;
    unsigned mask;
    Life life;
    Vec3 Get() const { return world ? obj->position() : obj->localPosition(); }
    void Set(Vec3 v) const
    {
        // The axes outside the mask are read again at each write, so a MoveX and a MoveY on the
        // same object can run together without undoing each other.
        if (mask != 7) {
            Vec3 cur = Get();
            if (mask & 1) cur.x = v.x;
            if (mask & 2) cur.y = v.y;
            if (mask & 4) cur.z = v.z;
            v = cur;
        }
        if (world)
            obj->SetPosition(v);
        else
            obj->SetLocalPosition(v);
    }
    bool Alive() const { return life.Alive(); }
};

struct ScaleAccess {
    GameObject* obj;
    Life life;
    Vec3 Get() const { return obj->localScale(); }
    void Set(Vec3 v) const { obj->SetLocalScale(v); }
    bool Alive() const { return life.Alive(); }
};

// The angle is mixed as a plain number with no search for the shorter way: going from 350 to 10
// sweeps back through 340 degrees.
struct RotationAccess {
    GameObject* obj;
    Life life;
    float Get() const { return obj->localRotation(); }
    void Set(float v) const { obj->SetLocalRotation(v); }
    bool Alive() const { return life.Alive(); }
};

// Base of the component accessors: the component and its object must both be alive.
template <class C>
struct ComponentAccess {
    C* c;
    Life component, object;
    explicit ComponentAccess(C* comp) : c(comp), component(Life::Of(comp)), object(Life::Of(comp->gameObject())) {}
    bool Alive() const { return component.Alive() && object.Alive(); }
};

struct GroupAlphaAccess : ComponentAccess<CanvasGroup> {
    using ComponentAccess::ComponentAccess;
    float Get() const { return c->alpha; }
    void Set(float v) const { c->alpha = Clamp01(v); }  // a group's alpha lives in [0, 1]
};

// The base depends on C, so its members are found only through `this->`.
template <class C>
struct ColorAlphaAccess : ComponentAccess<C> {
    using ComponentAccess<C>::ComponentAccess;
    float Get() const { return this->c->color.a; }
    void Set(float v) const { this->c->color.a = v; }
};

template <class C>
struct ColorAccess : ComponentAccess<C> {
    using ComponentAccess<C>::ComponentAccess;
    Color Get() const { return this->c->color; }
    void Set(Color v) const { this->c->color = v; }
};

struct FillAccess : ComponentAccess<Image> {
    using ComponentAccess::ComponentAccess;
    float Get() const { return c->fillAmount; }
    // Eases such as OutBack pass the end value for a while, so a fill towards 1 would briefly
    // exceed it without the clamp.
    void Set(float v) const { c->fillAmount = Clamp01(v); }
};

// Hands the eased value between `from` and `to` to a callback each update.
class ValueTween final : public Tween {
public:
    ValueTween(float from, float to, std::function<void(float)> onValue)
        : from_(from), to_(to), onValue_(std::move(onValue))
    {
        // Built once, so the per-frame call copies nothing.
        call_ = [this] {
            if (onValue_) onValue_(current_);
        };
    }

protected:
    // For a relative tween `to` is an offset: from 5 with `to` 3 ends at 8.
    void Begin() override { end_ = relative_ ? from_ + to_ : to_; }
    void Apply(float eased, float, int loop) override
    {
        float change = end_ - from_;
        float a = from_, b = end_;
        if (loopType_ == LoopType::Incremental && loop > 0) {
            a = from_ + change * float(loop);
            b = from_ + change * float(loop + 1);
        }
        // call_ takes no argument, so the value reaches the callback through current_, which must
        // be set before Fire.
        current_ = Mix(a, b, eased);
        Fire(call_, OnValueLabel);
    }
    // onValue_ may capture a pointer to this tween and keep it alive, so it goes with the other
    // callbacks. call_ can stay: it captures a raw `this` and tests onValue_ before calling it.
    void ReleaseCallbacks() override
    {
        Tween::ReleaseCallbacks();
        onValue_ = nullptr;
    }

private:
    float from_, to_, end_ = 0, current_ = 0;
    std::function<void(float)> onValue_;
    std::function<void()> call_;
};

// Changes nothing; used by delayed calls, whose work is their OnComplete.
class CallTween final : public Tween {
protected:
    void Apply(float, float, int) override {}
};

}  // namespace

// Maps progress to eased progress. The ends are answered as exactly 0 and 1, so a finished tween
// lands on its end value whatever the formulas round to; in between, the Back and Elastic eases
// can leave that range.
float Evaluate(Ease ease, float t)
{
    // The negated test also sends NaN to 0.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    // c3 is c1 + 1 so that InBack arrives at c3 - c1 = 1 when t is 1.
    constexpr float c1 = BackOvershoot, c2 = BackOvershoot * 1.525f, c3 = BackOvershoot + 1;
    constexpr float c4 = 2 * Pi / 3;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            // Both halves meet at 0.5: 2 * 0.25 on the left, 1 - 1 / 2 on the right.
            return t < 0.5f ? 2 * t * t : 1 - (-2 * t + 2) * (-2 * t + 2) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1;
            return u * u * u + 1;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            float u = -2 * t + 2;
            return 1 - u * u * u / 2;
        }
        case Ease::InSine:
            return 1 - std::cos(t * Pi / 2);
        case Ease::OutSine:
            return std::sin(t * Pi / 2);
        case Ease::InOutSine:
            return -(std::cos(Pi * t) - 1) / 2;
        case Ease::InBack:
            return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack: {
            float u = t - 1;
            return 1 + c3 * u * u * u + c1 * u * u;
        }
        case Ease::InOutBack: {
            if (t < 0.5f) return (2 * t) * (2 * t) * ((c2 + 1) * 2 * t - c2) / 2;
            float u = 2 * t - 2;
            return (u * u * ((c2 + 1) * u + c2) + 2) / 2;
        }
        case Ease::InBounce:
            // The bounce out, run backwards and turned upside down.
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InElastic:
            // The power grows from about 0.001 to 1 while the sine swings. Towards t = 1 the
            // sine's argument approaches -0.75 * c4, which is -Pi / 2, so the two minus signs
            // cancel and the curve meets 1.
            return -std::pow(2.0f, 10 * t - 10) * std::sin((10 * t - 10.75f) * c4);
        case Ease::OutElastic:
            return std::pow(2.0f, -10 * t) * std::sin((10 * t - 0.75f) * c4) + 1;
    }
    return t;
}

// ---- Tween ----

Tween& Tween::SetEase(Ease ease)
{
    ease_ = ease;
    return *this;
}
Tween& Tween::SetDelay(float seconds)
{
    // Negative and NaN delays become 0.
    delay_ = seconds > 0 ? seconds : 0;
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type)
{
    // Any negative count means endless and is stored as -1; 0 becomes 1, so a tween plays at least
    // once.
    loops_ = loops < 0 ? -1 : std::max(1, loops);
    loopType_ = type;
    return *this;
}
Tween& Tween::SetUpdate(bool independentOfTimeScale)
{
    independent_ = independentOfTimeScale;
    return *this;
}
Tween& Tween::SetRelative(bool relative)
{
    relative_ = relative;
    return *this;
}
Tween& Tween::SetTarget(const void* target)
{
    // Changes just the key that KillTarget and OnObjectDestroyed compare; the animated property
    // and the owner stay as they were.
    target_ = target;
    return *this;
}
Tween& Tween::OnStart(std::function<void()> fn)
{
    onStart_ = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn)
{
    onUpdate_ = std::move(fn);
    return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> fn)
{
    onStepComplete_ = std::move(fn);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn)
{
    onComplete_ = std::move(fn);
    return *this;
}
Tween& Tween::OnKill(std::function<void()> fn)
{
    onKill_ = std::move(fn);
    return *this;
}

// A nested tween takes its time from its sequence, so this and the other play controls ignore it.
void Tween::Pause()
{
    if (!killed_ && !nested_) paused_ = true;
}

void Tween::Play()
{
    if (!killed_ && !nested_) paused_ = false;
}

void Tween::Restart()
{
    if (killed_ || nested_) return;
    Rewind();
    paused_ = false;
}

// Goes back to the first value and waits there, with the delay to run again. started_ stays set,
// so a replay keeps the start value read the first time and does not repeat OnStart.
void Tween::Rewind()
{
    if (killed_ || nested_) return;
    // Tells an Advance, PlayForward or Sequence::Apply further up the stack that a callback has
    // reset the tween, so it returns instead of carrying on with old times.
    ++resets_;
    RewindValues();
    delayElapsed_ = 0;
    paused_ = true;
}

// Jumps to the end, firing OnUpdate and OnComplete but no OnStepComplete for the loops skipped,
// and then ends the tween.
void Tween::Complete()
{
    if (killed_ || nested_) return;
    if (!TargetAlive()) {
        KillNow();
        return;
    }
    auto self = shared_from_this();  // a callback may drop the last other reference
    ++resets_;
    delayElapsed_ = delay_;
    if (!started_) {
        started_ = true;
        Begin();
        Fire(onStart_, OnStartLabel);
        if (killed_) return;
    }
    // A finite tween ends after its last loop; an endless one at the end of the current loop.
    int last = loops_ > 0 ? loops_ - 1 : completedLoops_;
    completedLoops_ = last;
    elapsed_ = duration_;
    // With two yoyo loops, last is 1 and ApplyAt turns progress 1 into 0, so the property finishes
    // back at its start.
    ApplyAt(last, duration_, 1);
    Fire(onUpdate_, OnUpdateLabel);
    if (killed_) return;
    completed_ = true;
    Fire(onComplete_, OnCompleteLabel);
    // OnComplete may restart or rewind the tween, which clears completed_; it then lives on.
    if (completed_ && !killed_) KillNow();
}

void Tween::Kill(bool complete)
{
    if (killed_) return;
    if (complete && !nested_) {
        auto self = shared_from_this();
        Complete();
        // Complete leaves a tween alive when its OnComplete restarts it, but a kill must end it
        // all the same.
        if (!killed_) KillNow();
        return;
    }
    KillNow();
}

void Tween::Advance(float dt)
{
    if (killed_ || paused_ || completed_ || nested_) return;
    if (!TargetAlive()) {
        KillNow();
        return;
    }
    if (!(dt > 0)) dt = 0;  // negative or NaN frame times stand still
    if (delayElapsed_ < delay_) {
        delayElapsed_ += dt;
        if (delayElapsed_ + TimeEpsilon < delay_) return;
        // Time beyond the delay is played in the same frame: a 1 s delay with 0.9 s gone and a 0.3
        // s frame plays 0.2 s. The max covers a delay that the epsilon ended slightly early, where
        // the difference is negative.
        dt = std::max(0.0f, delayElapsed_ - delay_);
        delayElapsed_ = delay_;
    }
    if (!started_) {
        started_ = true;
        int resets = resets_;
        Begin();
        Fire(onStart_, OnStartLabel);
        // OnStart may have killed, paused or reset the tween, and then this frame's time must not
        // be played.
        if (killed_ || paused_ || resets != resets_) return;
    }
    PlayForward(dt);
    if (completed_ && !killed_) KillNow();
}

// Adds dt, finishes each loop whose end it reaches and applies what is left. For an endless 1 s
// tween at 0.8 s in its first loop, a dt of 1.5 makes 2.3: two loops end, and the third is shown
// at 0.3.
void Tween::PlayForward(float dt)
{
    const int resets = resets_;
    elapsed_ += dt;
    int crossed = 0;
    // An instant tween meets the loop condition again after every pass, so it is limited to one
    // further loop an update.
    const int cap = duration_ > 0 ? MaxLoopsPerUpdate : 1;
    while (elapsed_ + TimeEpsilon >= duration_) {
        if (loops_ > 0 && completedLoops_ + 1 >= loops_) {  // the last loop ends here
            elapsed_ = duration_;
            ApplyAt(completedLoops_, duration_, 1);
            Fire(onUpdate_, OnUpdateLabel);
            if (killed_ || resets != resets_) return;
            Fire(onStepComplete_, OnStepLabel);
            if (killed_ || resets != resets_) return;
            completed_ = true;
            Fire(onComplete_, OnCompleteLabel);
            return;
        }
        if (crossed == cap) {
            if (duration_ > 0) {
                // Skips whole loops in one step: 3.25 s left at a duration of 0.5 s is 6 loops,
                // with 0.25 s kept.
                double whole = std::floor(double(elapsed_) / duration_);
                elapsed_ = float(elapsed_ - whole * duration_);
                // Rounding can push the remainder out of the loop, and an infinite time leaves
                // NaN; both restart at the loop's beginning.
                if (!(elapsed_ >= 0 && elapsed_ < duration_)) elapsed_ = 0;
                // The count stays far from overflow; its parity keeps a yoyo's direction.
                double next = double(completedLoops_) + whole;
                // 1 << 30 is even, so adding the remainder by 2 keeps an odd count odd.
                if (!std::isfinite(next))
                    next = double(1 << 30);
                else if (next > double(1 << 30))
                    next = double(1 << 30) + std::fmod(next, 2.0);
                completedLoops_ = int(next);
            } else {
                elapsed_ = 0;
            }
            break;
        }
        ApplyAt(completedLoops_, duration_, 1);
        // The epsilon can end a loop just short of its duration, which would leave a negative
        // time.
        elapsed_ = std::max(0.0f, elapsed_ - duration_);
        ++completedLoops_;
        ++crossed;
        Fire(onStepComplete_, OnStepLabel);
        // After a pause from the callback the property rests at the loop's end, while the leftover
        // time stays in elapsed_ and is played on resuming.
        if (killed_ || paused_ || resets != resets_) return;
    }
    ApplyAt(completedLoops_, elapsed_, duration_ > 0 ? elapsed_ / duration_ : 1);
    Fire(onUpdate_, OnUpdateLabel);
}

// Odd yoyo loops run backwards: with a duration of 2, 0.5 s into loop 1 turns progress 0.25 into
// 0.75 and the loop time into 1.5. The flip comes before the ease, so the way back retraces the
// same curve.
void Tween::ApplyAt(int loop, float loopTime, float progress)
{
    if (loopType_ == LoopType::Yoyo && (loop & 1)) {
        progress = 1 - progress;
        loopTime = duration_ - loopTime;
    }
    Apply(Evaluate(ease_, progress), loopTime, loop);
}

// Puts a nested tween at `t` seconds after its place in the sequence, its own delay included,
// moving either way. Going forward fires OnStepComplete for each loop passed and OnComplete at the
// end; going backward fires just OnUpdate.
void Tween::Seek(float t)
{
    if (killed_) return;
    if (!TargetAlive()) {
        KillNow();
        return;
    }
    float play = t - delay_;
    bool fresh = false;
    if (!started_) {
        // Its turn has not come, so the start value is not read yet and the property is left to
        // earlier items.
        if (play < 0) return;
        started_ = true;
        fresh = true;
        Begin();
        Fire(onStart_, OnStartLabel);
        if (killed_) return;
    }
    const int loops = PlayLoops();
    if (duration_ <= 0) {
        // An instant tween is either before its point or done.
        float pos = play >= 0 ? 0.0f : -1.0f;
        // For an instant tween seekPos_ records just the side: -1 before its point, 0 past it.
        // Seeks that stay on one side do nothing, so OnComplete fires once for each crossing.
        if (!fresh && pos == seekPos_) return;
        seekPos_ = pos;
        if (pos < 0) {
            completed_ = false;
            completedLoops_ = 0;
            ApplyAt(0, 0, 0);
            Fire(onUpdate_, OnUpdateLabel);
            return;
        }
        completedLoops_ = loops - 1;
        ApplyAt(loops - 1, 0, 1);
        Fire(onUpdate_, OnUpdateLabel);
        if (killed_) return;
        Fire(onStepComplete_, OnStepLabel);
        if (killed_) return;
        completed_ = true;
        Fire(onComplete_, OnCompleteLabel);
        return;
    }
    const float total = duration_ * float(loops);
    play = std::clamp(play, 0.0f, total);
    // A tween resting at either end returns here; otherwise it would keep writing its value over
    // another item that animates the same property.
    if (!fresh && play == seekPos_) return;
    const bool forward = fresh || play > seekPos_;
    const bool end = play >= total;
    // The very end belongs to the last loop, not to the start of a further one: two 1 s loops at
    // play = 2 give loop 1 at 1 s.
    int loop = end ? loops - 1 : std::min(int(play / duration_), loops - 1);
    float inLoop = end ? duration_ : std::clamp(play - float(loop) * duration_, 0.0f, duration_);
    if (forward)
        for (int k = completedLoops_; k < loop; ++k) {
            // Each loop passed is first brought to its end value, so OnStepComplete sees the
            // property where that loop leaves it.
            ApplyAt(k, duration_, 1);
            completedLoops_ = k + 1;
            Fire(onStepComplete_, OnStepLabel);
            if (killed_) return;
        }
    seekPos_ = play;
    completedLoops_ = loop;
    elapsed_ = inLoop;
    ApplyAt(loop, inLoop, inLoop / duration_);
    Fire(onUpdate_, OnUpdateLabel);
    if (killed_) return;
    if (!end) {
        // Stepping back from the end lets OnComplete fire again when the tween next gets there.
        completed_ = false;
    } else if (!completed_ && forward) {
        Fire(onStepComplete_, OnStepLabel);
        if (killed_) return;
        completed_ = true;
        Fire(onComplete_, OnCompleteLabel);
    }
}

void Tween::RewindValues()
{
    completedLoops_ = 0;
    elapsed_ = 0;
    completed_ = false;
    // Before Begin there is no start value to write back.
    if (!started_) return;
    // -1 marks an instant tween as before its point, so the next Seek past that point applies it
    // again.
    seekPos_ = duration_ > 0 ? 0.0f : -1.0f;
    ApplyAt(0, 0, 0);
}

void Tween::KillNow()
{
    if (killed_) return;
    // Set before the children and OnKill run, so a kill from inside a callback returns at once
    // instead of recursing.
    killed_ = true;
    TweenList().dirty = true;
    KillChildren();
    Fire(onKill_, OnKillLabel);
}

bool Tween::OwnedBy(const GameObject* obj) const
{
    // Climbs from the owner to the root, so destroying a parent also ends the tweens of objects
    // below it.
    for (const GameObject* o = owner_; o; o = o->parent())
        if (o == obj) return true;
    return false;
}

void Tween::Fire(const std::function<void()>& fn, const std::string& label)
{
    if (!fn) return;
    auto& f = TweenList();
    ++f.callbackDepth;
    GuardedCall(label, fn);
    --f.callbackDepth;
}

void Tween::ReleaseCallbacks()
{
    onStart_ = nullptr;
    onUpdate_ = nullptr;
    onStepComplete_ = nullptr;
    onComplete_ = nullptr;
    onKill_ = nullptr;
}

// ---- Sequence ----

bool Sequence::Accepts(const TweenPtr& t)
{
    // Accepts just a fresh tween that has no other sequence, because from now on Seek alone
    // decides when it starts. The null test comes before those that read the tween.
    const char* why = nullptr;
    if (started_)
        why = "the sequence is already playing";
    else if (!t)
        why = "no tween";
    else if (t.get() == this)
        why = "a sequence cannot hold itself";
    else if (t->killed_)
        why = "the tween has ended";
    else if (t->nested_)
        why = "the tween is already in a sequence";
    else if (t->started_ || t->delayElapsed_ > 0)
        why = "the tween is already playing";
    if (why) {
        Log::Warning(std::string("Sequence: tween not added: ") + why);
        return false;
    }
    if (t->loops_ < 0) Log::Warning("Sequence: an endless tween plays once inside a sequence");
    return true;
}

void Sequence::Place(float at, const TweenPtr& t)
{
    if (!Accepts(t)) return;
    at = std::max(0.0f, at);
    // From here Update skips the tween and Compact takes it off the main list, while items_ keeps
    // it alive.
    t->nested_ = true;
    TweenList().dirty = true;
    // upper_bound places it after items with the same time, so equal times keep the order in which
    // they were added.
    auto pos = std::upper_bound(items_.begin(), items_.end(), at, [](float a, const Item& it) { return a < it.at; });
    items_.insert(pos, Item{at, t, {}, false});
    lastStart_ = at;
    // The delay and all loops count: placed at 1 with a 0.5 s delay and two 2 s loops, it ends at
    // 5.5.
    duration_ = std::max(duration_, at + t->delay_ + t->duration_ * float(t->PlayLoops()));
}

void Sequence::PlaceCallback(float at, std::function<void()> fn)
{
    if (started_) {
        Log::Warning("Sequence: callback not added: the sequence is already playing");
        return;
    }
    at = std::max(0.0f, at);
    auto pos = std::upper_bound(items_.begin(), items_.end(), at, [](float a, const Item& it) { return a < it.at; });
    items_.insert(pos, Item{at, nullptr, std::move(fn), false});
    lastStart_ = at;
    // A callback placed beyond the last tween lengthens the sequence, so that play reaches it.
    duration_ = std::max(duration_, at);
}

Sequence& Sequence::Append(const TweenPtr& t)
{
    // duration_ is the end of everything placed so far, which may be later than the end of the
    // item added last.
    Place(duration_, t);
    return *this;
}
Sequence& Sequence::Join(const TweenPtr& t)
{
    // Starts together with the item added last: after two appended 1 s tweens this places at 1,
    // where Append would use 2.
    Place(lastStart_, t);
    return *this;
}
Sequence& Sequence::Insert(float at, const TweenPtr& t)
{
    Place(at, t);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds)
{
    if (started_) {
        Log::Warning("Sequence: interval not added: the sequence is already playing");
        return *this;
    }
    // A Join after the interval starts where the gap begins, not where it ends.
    lastStart_ = duration_;
    duration_ += std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn)
{
    PlaceCallback(duration_, std::move(fn));
    return *this;
}
Sequence& Sequence::InsertCallback(float at, std::function<void()> fn)
{
    PlaceCallback(at, std::move(fn));
    return *this;
}

void Sequence::Begin()
{
    // Lies before the earliest item time, so the first step from 0 counts as forward.
    lastTime_ = -1;
    lastLoop_ = 0;
}

// Brings the items to one time within the loop: tweens through Seek, callbacks once per loop when
// that time passes them.
void Sequence::Apply(float easedProgress, float loopTime, int completedLoops)
{
    const int resets = resets_;
    // Linear takes the loop time as it is and avoids the rounding of progress times duration;
    // another ease bends the time of the sequence as a whole.
    const float p = ease_ == Ease::Linear ? loopTime : easedProgress * duration_;
    if (completedLoops != lastLoop_) {
        // A new loop: callbacks fire again; a restarting loop puts its children back first.
        lastLoop_ = completedLoops;
        for (auto& it : items_) it.fired = false;
        if (loopType_ != LoopType::Yoyo) {
            RewindChildren();
            lastTime_ = -1;
        }
    }
    // Items are in time order; walking backwards (yoyo) visits them in reverse. Indexes, not
    // references: nothing may add items once playing, but callbacks run between the steps.
    const bool forward = p >= lastTime_;
    const size_t n = items_.size();
    for (size_t step = 0; step < n; ++step) {
        size_t i = forward ? step : n - 1 - step;
        if (items_[i].tween) {
            // The time is negative before the item's place: at 2 with p = 1.5 it is -0.5, which a
            // tween that has not started ignores.
            items_[i].tween->Seek(p - items_[i].at);
        } else if (!items_[i].fired && (forward ? items_[i].at <= p : items_[i].at >= p)) {
            // Marked before the call, so a callback that completes the sequence within this loop
            // is not fired again by the nested Apply.
            items_[i].fired = true;
            Fire(items_[i].callback, CallbackLabel);
        }
        if (killed_ || resets != resets_) return;
    }
    lastTime_ = p;
}

// Runs from last to first, so when several children animate one property, the earliest child's
// start value is written last and stays.
void Sequence::RewindChildren()
{
    for (size_t i = items_.size(); i-- > 0;) {
        auto& t = items_[i].tween;
        if (t && t->started_ && !t->killed_) t->RewindValues();
    }
}

void Sequence::RewindValues()
{
    completedLoops_ = 0;
    elapsed_ = 0;
    completed_ = false;
    // The children are put back directly, because going through ApplyAt would fire callbacks
    // placed at 0 during a mere rewind.
    RewindChildren();
    for (auto& it : items_) it.fired = false;
    lastTime_ = -1;
    lastLoop_ = 0;
}

void Sequence::KillChildren()
{
    for (size_t i = 0; i < items_.size(); ++i)
        if (auto t = items_[i].tween) t->KillNow();
}

// Ends the children tied to the object while the sequence plays on, searching nested sequences
// too. An ended child keeps its slot, so the timing of the others does not shift.
void Sequence::KillChildrenOwnedBy(const GameObject* obj)
{
    for (size_t i = 0; i < items_.size(); ++i) {
        auto t = items_[i].tween;
        if (!t || t->killed_) continue;
        if (t->target_ == obj || !t->TargetAlive() || t->OwnedBy(obj))
            t->KillNow();
        else
            t->KillChildrenOwnedBy(obj);
    }
}

// Ends the tween and its children without OnKill and without marking the list dirty; it serves
// Clear, which empties the list itself, and tweens that were never registered.
void Sequence::KillSilently()
{
    killed_ = true;
    for (auto& it : items_)
        if (it.tween) it.tween->KillSilently();
}

void Sequence::ReleaseCallbacks()
{
    Tween::ReleaseCallbacks();
    for (auto& it : items_)
        if (it.tween) it.tween->ReleaseCallbacks();
    items_.clear();
}

// ---- Tweens ----

TweenPtr Tweens::Register(TweenPtr t, const void* target, GameObject* owner)
{
    auto& f = TweenList();
    t->id_ = ++f.nextId;
    t->target_ = target;
    // The target is what KillTarget looks for, while the owner ties the tween to an object's
    // destruction; for component tweens the two differ.
    t->owner_ = owner;
    f.list.push_back(t);
    return t;
}

TweenPtr Tweens::Start(TweenPtr t, float duration, const void* target, GameObject* owner, const char* factory)
{
    // Zero, negative and NaN durations all become 0, an instant tween.
    t->duration_ = duration > 0 ? duration : 0;
    if (target) return Register(std::move(t), target, owner);
    // Callers chain on the answer, so a null target still gets a tween: an ended one.
    Log::Warning(std::string("Tweens.") + factory + ": no target, the tween does not play");
    // It gets an id like the others but never enters the list, so Find does not return it.
    t->id_ = ++TweenList().nextId;
    t->KillSilently();
    return t;
}

namespace {
template <class V, class Access>
TweenPtr Make(Access access, V to)
{
    return std::make_shared<PropertyTween<V, Access>>(std::move(access), to);
}

PositionAccess Position(GameObject* obj, bool world, unsigned mask)
{
    // A null obj is merely stored here; Start ends such a tween before anything reads through the
    // pointer.
    return {obj, world, mask, Life::Of(obj)};
}
}  // namespace

TweenPtr Tweens::Move(GameObject* obj, Vec3 to, float duration)
{
    return Start(Make(Position(obj, true, 7), to), duration, obj, obj, "Move");
}

TweenPtr Tweens::MoveX(GameObject* obj, float to, float duration)
{
    // Mask 1 writes x alone, so the zeros for y and z never reach the object.
    return Start(Make(Position(obj, true, 1), Vec3{to, 0, 0}), duration, obj, obj, "MoveX");
}

TweenPtr Tweens::MoveY(GameObject* obj, float to, float duration)
{
    return Start(Make(Position(obj, true, 2), Vec3{0, to, 0}), duration, obj, obj, "MoveY");
}

TweenPtr Tweens::LocalMove(GameObject* obj, Vec3 to, float duration)
{
    return Start(Make(Position(obj, false, 7), to), duration, obj, obj, "LocalMove");
}

TweenPtr Tweens::LocalMoveX(GameObject* obj, float to, float duration)
{
    return Start(Make(Position(obj, false, 1), Vec3{to, 0, 0}), duration, obj, obj, "LocalMoveX");
}

TweenPtr Tweens::LocalMoveY(GameObject* obj, float to, float duration)
{
    return Start(Make(Position(obj, false, 2), Vec3{0, to, 0}), duration, obj, obj, "LocalMoveY");
}

TweenPtr Tweens::Scale(GameObject* obj, Vec3 to, float duration)
{
    return Start(Make(ScaleAccess{obj, Life::Of(obj)}, to), duration, obj, obj, "Scale");
}

TweenPtr Tweens::Scale(GameObject* obj, float to, float duration)
{
    return Scale(obj, Vec3{to, to, to}, duration);
}

TweenPtr Tweens::Rotate(GameObject* obj, float toDegrees, float duration)
{
    return Start(Make(RotationAccess{obj, Life::Of(obj)}, toDegrees), duration, obj, obj, "Rotate");
}

// Component tweens: the target is the component, the owner its object.
TweenPtr Tweens::Fade(CanvasGroup* group, float toAlpha, float duration)
{
    if (!group) return Start(std::make_shared<CallTween>(), duration, nullptr, nullptr, "Fade");
    return Start(Make(GroupAlphaAccess(group), toAlpha), duration, group, group->gameObject(), "Fade");
}

TweenPtr Tweens::Fade(Image* image, float toAlpha, float duration)
{
    if (!image) return Start(std::make_shared<CallTween>(), duration, nullptr, nullptr, "Fade");
    return Start(Make(ColorAlphaAccess<Image>(image), toAlpha), duration, image, image->gameObject(), "Fade");
}

TweenPtr Tweens::Fade(Text* text, float toAlpha, float duration)
{
    if (!text) return Start(std::make_shared<CallTween>(), duration, nullptr, nullptr, "Fade");
    return Start(Make(ColorAlphaAccess<Text>(text), toAlpha), duration, text, text->gameObject(), "Fade");
}

TweenPtr Tweens::ColorTo(Image* image, Color to, float duration)
{
    if (!image) return Start(std::make_shared<CallTween>(), duration, nullptr, nullptr, "ColorTo");
    return Start(Make(ColorAccess<Image>(image), to), duration, image, image->gameObject(), "ColorTo");
}

TweenPtr Tweens::ColorTo(Text* text, Color to, float duration)
{
    if (!text) return Start(std::make_shared<CallTween>(), duration, nullptr, nullptr, "ColorTo");
    return Start(Make(ColorAccess<Text>(text), to), duration, text, text->gameObject(), "ColorTo");
}

TweenPtr Tweens::FillAmount(Image* image, float to, float duration)
{
    if (!image) return Start(std::make_shared<CallTween>(), duration, nullptr, nullptr, "FillAmount");
    return Start(Make(FillAccess(image), to), duration, image, image->gameObject(), "FillAmount");
}

TweenPtr Tweens::Value(float from, float to, float duration, std::function<void(float)> onValue)
{
    TweenPtr t = std::make_shared<ValueTween>(from, to, std::move(onValue));
    t->duration_ = duration > 0 ? duration : 0;
    // Has no target or owner, so destroying an object that onValue uses does not end it unless
    // SetTarget named that object.
    return Register(std::move(t), nullptr, nullptr);
}

// The wait is the tween's delay and fn its OnComplete, so a plain kill drops the call and a
// completing kill makes it at once.
TweenPtr Tweens::DelayedCall(float delay, std::function<void()> fn)
{
    auto t = std::make_shared<CallTween>();
    t->SetDelay(delay);
    t->OnComplete(std::move(fn));
    return Register(t, nullptr, nullptr);
}

// Items must be added before play begins, which can be as soon as the next Update; after that the
// sequence refuses them.
SequencePtr Tweens::NewSequence()
{
    auto s = std::make_shared<Sequence>();
    // Linear lets items run at the times they were placed at.
    s->ease_ = Ease::Linear;
    Register(s, nullptr, nullptr);
    return s;
}

TweenPtr Tweens::Find(int id)
{
    for (auto& t : TweenList().list)
        if (t->id_ == id && t->Live()) return t;
    return nullptr;
}

bool Tweens::Kill(int id, bool complete)
{
    TweenPtr t = Find(id);
    if (!t) return false;
    t->Kill(complete);
    return true;
}

// Matches the owner as well as the target, so passing an object also ends the tweens of its
// components.
int Tweens::KillTarget(const void* target, bool complete)
{
    if (!target) return 0;
    auto& f = TweenList();
    int count = 0;
    // Clear empties the list and changes the generation; without the check a callback that clears
    // would leave the loop indexing past the end.
    const unsigned gen = f.generation;
    // Tweens made by the callbacks of those killed here are new and stay.
    const size_t n = f.list.size();
    for (size_t i = 0; i < n && gen == f.generation; ++i) {
        const Tween& raw = *f.list[i];
        if (!raw.Live() || (raw.target_ != target && raw.owner_ != target)) continue;
        TweenPtr t = f.list[i];
        t->Kill(complete);
        ++count;
    }
    return count;
}

int Tweens::KillAll(bool complete)
{
    auto& f = TweenList();
    int count = 0;
    const unsigned gen = f.generation;
    const size_t n = f.list.size();
    for (size_t i = 0; i < n && gen == f.generation; ++i) {
        TweenPtr t = f.list[i];
        if (!t->Live()) continue;
        t->Kill(complete);
        ++count;
    }
    return count;
}

// Answers how many tweens changed state; those already paused are not counted.
int Tweens::PauseAll()
{
    int count = 0;
    for (auto& t : TweenList().list)
        if (t->Live() && !t->paused_) {
            t->paused_ = true;
            ++count;
        }
    return count;
}

int Tweens::PlayAll()
{
    int count = 0;
    for (auto& t : TweenList().list)
        if (t->Live() && t->paused_) {
            t->paused_ = false;
            ++count;
        }
    return count;
}

size_t Tweens::Count()
{
    size_t count = 0;
    for (auto& t : TweenList().list)
        if (t->Live()) ++count;
    return count;
}

// Real seconds until a tween next needs an update: 0 when one has its delay behind it, infinity
// when none is waiting. With 1 s of delay left at a time scale of 0.5 it answers 2; at scale 0 a
// scaled delay is left out, as it does not run down.
double Tweens::NextDue()
{
    double due = std::numeric_limits<double>::infinity();
    const float scale = Time::timeScale();
    for (auto& t : TweenList().list) {
        if (!t->Live() || t->paused_) continue;
        const float left = t->delay_ - t->delayElapsed_;
        if (left <= TimeEpsilon) return 0;
        if (t->independent_)
            due = std::min(due, double(left));
        else if (scale > 0)
            due = std::min(due, double(left) / scale);
    }
    return due;
}

void Tweens::Update(float scaledDt, float realDt)
{
    auto& f = TweenList();
    if (f.updating) return;  // a callback stepping the frame again would walk the list twice
    f.updating = true;
    const unsigned gen = f.generation;
    // Tweens made during this walk sit past `n` and start on the next update.
    const size_t n = f.list.size();
    for (size_t i = 0; i < n && gen == f.generation; ++i) {
        Tween* t = f.list[i].get();
        if (t->killed_ || t->paused_ || t->nested_) continue;
        TweenPtr hold = f.list[i];  // alive even if a callback clears the facility
        t->Advance(t->independent_ ? realDt : scaledDt);
    }
    // Must be cleared first, since Compact does nothing while an update is marked as running.
    f.updating = false;
    Compact();
}

void Tweens::OnObjectDestroyed(GameObject* obj)
{
    if (!obj) return;
    auto& f = TweenList();
    const unsigned gen = f.generation;
    const size_t n = f.list.size();
    for (size_t i = 0; i < n && gen == f.generation; ++i) {
        TweenPtr t = f.list[i];
        // Nested tweens are reached through the sequence that holds them.
        if (t->killed_ || t->nested_) continue;
        // A dead target is never dereferenced: its tween just ends.
        if (t->target_ == obj || !t->TargetAlive() || t->OwnedBy(obj))
            t->KillNow();
        else
            t->KillChildrenOwnedBy(obj);
    }
}

void Tweens::Clear()
{
    auto& f = TweenList();
    // The list is moved out first, so a tween registered from here on lands in the new list and
    // not in the one being walked.
    auto old = std::move(f.list);
    f.list.clear();
    ++f.generation;
    f.dirty = false;
    for (auto& t : old) t->KillSilently();
    // Callbacks may hold references back to their tweens; drop them unless one is running now.
    if (f.callbackDepth == 0 && !f.updating)
        for (auto& t : old) t->ReleaseCallbacks();
}

void Tweens::Compact()
{
    auto& f = TweenList();
    // Returning early loses nothing: dirty stays set until a later call gets through.
    if (!f.dirty || f.updating || f.callbackDepth > 0) return;
    f.dirty = false;
    for (auto& t : f.list)
        if (t->killed_) t->ReleaseCallbacks();
    // A nested tween leaves this list but lives on in its sequence.
    std::erase_if(f.list, [](const TweenPtr& t) { return t->killed_ || t->nested_; });
}

}  // namespace engine
