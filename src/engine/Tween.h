#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/Math.h"

namespace engine {

class GameObject;
class CanvasGroup;
class Image;
class Text;

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InElastic,
    OutElastic,
    Default = OutQuad
};
enum class LoopType { Restart, Yoyo, Incremental };

// Maps linear progress t in [0, 1] through an ease.
float Evaluate(Ease ease, float t);

// One animation over time. Created by the Tweens functions, configured by chaining, driven by
// the frame loop. Start values are taken when the tween starts (after its delay).
class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween() = default;
    int id() const { return id_; }

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // loops: count of plays (1 = once), -1 = forever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Runs on real time, unaffected by Time::timeScale.
    Tween& SetUpdate(bool independentOfTimeScale);
    // Values become offsets from the start value.
    Tween& SetRelative(bool relative = true);
    Tween& SetTarget(const void* target);
    Tween& OnStart(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);
    Tween& OnStepComplete(std::function<void()> fn);
    Tween& OnComplete(std::function<void()> fn);
    Tween& OnKill(std::function<void()> fn);

    void Pause();
    void Play();
    void Restart();
    // Back to the start values, paused.
    void Rewind();
    // Jumps to the end values, fires OnComplete and ends (infinite loops end at the loop end).
    void Complete();
    // Ends now; with complete = true it first jumps to the end as Complete does.
    void Kill(bool complete = false);

    bool IsActive() const { return !killed_; }
    bool IsPlaying() const { return !killed_ && !paused_; }
    bool IsComplete() const { return completed_; }
    float Duration() const { return duration_; }  // one loop, without delay
    float Elapsed() const { return elapsed_; }    // time into the current loop
    const void* target() const { return target_; }
    GameObject* owner() const { return owner_; }

    // Moves the tween by `dt` seconds (the facility calls it each frame); a tween nested in a
    // sequence ignores it, its sequence drives it.
    void Advance(float dt);

protected:
    friend class Tweens;
    friend class Sequence;
    // Subclasses: capture start values; apply the eased progress (0..1 of one loop, already yoyo-
    // mirrored) or, for sequences, the raw position in the loop.
    virtual void Begin() {}
    virtual void Apply(float easedProgress, float loopTime, int completedLoops) = 0;
    // False once the object or component animated is gone (then nothing may touch it).
    virtual bool TargetAlive() const { return true; }
    // Back to the start values of the first loop, without callbacks.
    virtual void RewindValues();
    // Ends the tweens this one drives (sequences).
    virtual void KillChildren() {}
    // Kills nested tweens owned by `obj` or by one of its descendants (sequences).
    virtual void KillChildrenOwnedBy(const GameObject* /*obj*/) {}
    // Marks this tween and what it drives as ended, without callbacks.
    virtual void KillSilently() { killed_ = true; }
    // Drops the callbacks (and children) of an ended tween, breaking reference cycles.
    virtual void ReleaseCallbacks();

    // Applies loop `loop` at `loopTime` seconds, `progress` = loopTime / duration (1 when empty).
    void ApplyAt(int loop, float loopTime, float progress);
    // Plays `dt` seconds forward after the delay, firing step and completion callbacks.
    void PlayForward(float dt);
    // Sets a nested tween to `t` seconds after its place in the sequence (delay included).
    void Seek(float t);
    // Ends now: marks the tween killed and runs OnKill.
    void KillNow();
    // Whether `obj` is the owner or one of the owner's ancestors.
    bool OwnedBy(const GameObject* obj) const;
    // Runs a callback inside the exception guard.
    void Fire(const std::function<void()>& fn, const std::string& label);
    int PlayLoops() const { return loops_ > 0 ? loops_ : 1; }
    // Counted, found and cancelled by the facility: not ended, not finishing, not nested.
    bool Live() const { return !killed_ && !completed_ && !nested_; }

    int id_ = 0;
    float duration_ = 0, delay_ = 0, elapsed_ = 0, delayElapsed_ = 0;
    Ease ease_ = Ease::Default;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    bool independent_ = false, relative_ = false, paused_ = false, killed_ = false, completed_ = false;
    bool started_ = false, nested_ = false;
    int completedLoops_ = 0;
    int resets_ = 0;      // bumped by Rewind, so a loop in progress notices a callback restarting it
    float seekPos_ = -1;  // nested: play position last applied (-1 = before the start)
    const void* target_ = nullptr;
    GameObject* owner_ = nullptr;  // killed with this object
    std::function<void()> onStart_, onUpdate_, onStepComplete_, onComplete_, onKill_;
};

using TweenPtr = std::shared_ptr<Tween>;

// A timeline of tweens and callbacks played as one tween.
class Sequence : public Tween {
public:
    Sequence& Append(const TweenPtr& t);
    Sequence& Join(const TweenPtr& t);  // starts with the last appended
    Sequence& Insert(float at, const TweenPtr& t);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float at, std::function<void()> fn);

protected:
    void Begin() override;
    void Apply(float easedProgress, float loopTime, int completedLoops) override;
    void RewindValues() override;
    void KillChildren() override;
    void KillChildrenOwnedBy(const GameObject* obj) override;
    void KillSilently() override;
    void ReleaseCallbacks() override;

private:
    // Whether `t` may join this sequence (logs why not).
    bool Accepts(const TweenPtr& t);
    void Place(float at, const TweenPtr& t);
    void PlaceCallback(float at, std::function<void()> fn);
    void RewindChildren();

    struct Item {
        float at;
        TweenPtr tween;
        std::function<void()> callback;
        bool fired = false;
    };
    std::vector<Item> items_;
    float lastStart_ = 0;
    float lastTime_ = -1;
    int lastLoop_ = 0;
};

using SequencePtr = std::shared_ptr<Sequence>;

// The tweening facility: factories, cancel by id, by target or all, and the per-frame drive.
// Main thread only. A factory given a null target answers an already ended tween.
class Tweens {
public:
    static TweenPtr Move(GameObject* obj, Vec3 to, float duration);
    static TweenPtr MoveX(GameObject* obj, float to, float duration);
    static TweenPtr MoveY(GameObject* obj, float to, float duration);
    static TweenPtr LocalMove(GameObject* obj, Vec3 to, float duration);
    static TweenPtr LocalMoveX(GameObject* obj, float to, float duration);
    static TweenPtr LocalMoveY(GameObject* obj, float to, float duration);
    static TweenPtr Scale(GameObject* obj, Vec3 to, float duration);
    static TweenPtr Scale(GameObject* obj, float to, float duration);
    static TweenPtr Rotate(GameObject* obj, float toDegrees, float duration);
    static TweenPtr Fade(CanvasGroup* group, float toAlpha, float duration);
    static TweenPtr Fade(Image* image, float toAlpha, float duration);
    static TweenPtr Fade(Text* text, float toAlpha, float duration);
    static TweenPtr ColorTo(Image* image, Color to, float duration);
    static TweenPtr ColorTo(Text* text, Color to, float duration);
    static TweenPtr FillAmount(Image* image, float to, float duration);
    static TweenPtr Value(float from, float to, float duration, std::function<void(float)> onValue);
    static TweenPtr DelayedCall(float delay, std::function<void()> fn);
    static SequencePtr NewSequence();

    static TweenPtr Find(int id);
    static bool Kill(int id, bool complete = false);
    // Kills the tweens whose target or owner object is `target`; answers how many.
    static int KillTarget(const void* target, bool complete = false);
    static int KillAll(bool complete = false);
    static int PauseAll();
    static int PlayAll();
    static size_t Count();  // live tweens
    // Real seconds until a live tween next changes something: 0 while one plays, the shortest
    // delay left while all wait out their delays, infinity with none (or all paused).
    static double NextDue();

    // Frame drive: scaled and real frame time. Tweens made during it start on the next one.
    static void Update(float scaledDt, float realDt);
    // Kills, without completing, the tweens owned by `obj` or a descendant, or targeting `obj`
    // (called before it is freed); nested ones leave their sequences.
    static void OnObjectDestroyed(GameObject* obj);
    // Drops every tween without running callbacks (engine reset).
    static void Clear();

private:
    static TweenPtr Register(TweenPtr t, const void* target, GameObject* owner);
    // Sets the duration and registers `t`, or answers it already ended when `target` is null.
    static TweenPtr Start(TweenPtr t, float duration, const void* target, GameObject* owner, const char* factory);
    // Drops ended and nested tweens from the list (not while callbacks or the update run).
    static void Compact();
};

}  // namespace engine
