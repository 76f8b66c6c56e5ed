/*
 * Keeps a list of started coroutines and resumes them from two frame phases. Start takes over a
 * coroutine's frame and runs it up to its first wait, which is stored in the promise; ResumeFrame
 * and ResumeEndOfFrame read that wait and resume the entries that are due. Stopping or ending an
 * entry frees its coroutine but only marks the entry finished, and Compact drops it later, so
 * loops and nested starts keep working on valid entries.
 */
#include "engine/Routine.h"

#include <limits>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {

namespace {
// A started routine. `handle` is valid only until Finish, so code that reads the promise must
// check `finished` first. `owner` is a raw pointer that may dangle: test `ownerAlive` before
// dereferencing it.
struct Entry {
    int id;
    Component* owner;
    std::weak_ptr<Component> ownerAlive;
    std::string name;
    Routine::Handle handle;
    int64_t startedFrame;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
};

struct SchedulerState {
    std::vector<std::unique_ptr<Entry>> entries;
    int nextId = 1;
    Entry* current = nullptr;  // the routine being resumed
};

SchedulerState& Scheduled()
{
    static SchedulerState s;
    return s;
}

// Must not be called on a routine that is executing: destroying a coroutine that isn't suspended
// is undefined behaviour. The Stop methods set `stopRequested` in that case, and ResumeEntry
// finishes it.
void Finish(Entry& e)
{
    if (e.handle) e.handle.destroy();
    e.handle = {};
    e.finished = true;
}

// Resumes a routine once; false when it ended (done, or stopped while it ran).
void ResumeEntry(Entry& e)
{
    // Resumes nest when a routine starts another. The outer entry is put back afterwards, so that
    // a later await in it still finds the right owner.
    Entry* outer = Scheduled().current;
    Scheduled().current = &e;
    e.running = true;
    e.handle.resume();
    e.running = false;
    Scheduled().current = outer;
    if (e.stopRequested || e.handle.done()) Finish(e);
}

bool Ready(const RoutineWait& w)
{
    switch (w.kind) {
        case RoutineWait::Kind::NextFrame:
            return true;
        case RoutineWait::Kind::EndOfFrame:
            return false;
        case RoutineWait::Kind::Seconds:
            return Time::time() >= w.until;
        case RoutineWait::Kind::RealSeconds:
            return Time::realtimeSinceStartup() >= w.until;
        case RoutineWait::Kind::Until:
            return !w.condition || w.condition();
    }
    return true;
}

// ResumeEntry still writes to its entry after the coroutine returns, so nothing may be freed while
// `current` is set.
void Compact()
{
    if (Scheduled().current) return;  // never while a routine runs
    std::erase_if(Scheduled().entries, [](const std::unique_ptr<Entry>& e) { return e->finished; });
}
}  // namespace

// Rethrows to learn the exception's type, then logs and swallows it. The coroutine goes on to its
// final suspend point, where ResumeEntry sees done() and finishes it.
void Routine::promise_type::unhandled_exception()
{
    try {
        throw;
    } catch (const std::exception& ex) {
        Log::Exception(std::string("Routine: ") + ex.what());
    } catch (...) {
        Log::Exception("Routine: unknown exception");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept
{
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine()
{
    if (handle_) handle_.destroy();
}

void Routine::await_suspend(Handle parent)
{
    // The child runs at once and sits behind its parent in the list, so ResumeFrame polls the
    // parent first: a child that ends in one pass lets the parent go on in the next. If nothing is
    // current or Start refuses, the id is 0, which no entry has, and the parent resumes at its
    // next check.
    Entry* cur = Scheduled().current;
    int child = cur ? RoutineScheduler::Start(cur->owner, std::move(*this), "") : 0;
    parent.promise().wait =
        RoutineWait{RoutineWait::Kind::Until, 0, [child] { return !RoutineScheduler::IsRunning(child); }};
}

detail::WaitAwaiter NextFrame()
{
    return {RoutineWait{RoutineWait::Kind::NextFrame, 0, {}}};
}
detail::WaitAwaiter EndOfFrame()
{
    return {RoutineWait{RoutineWait::Kind::EndOfFrame, 0, {}}};
}
detail::WaitAwaiter Seconds(double s)
{
    // The deadline is fixed when the awaiter is made, not when it is awaited: at game time 10,
    // Seconds(0.5) is due from 10.5 on.
    return {RoutineWait{RoutineWait::Kind::Seconds, Time::time() + s, {}}};
}
detail::WaitAwaiter RealSeconds(double s)
{
    return {RoutineWait{RoutineWait::Kind::RealSeconds, Time::realtimeSinceStartup() + s, {}}};
}
detail::WaitAwaiter Until(std::function<bool()> c)
{
    return {RoutineWait{RoutineWait::Kind::Until, 0, std::move(c)}};
}

int RoutineScheduler::Start(Component* owner, Routine routine, const std::string& name)
{
    // On each refusal the `routine` parameter still owns the coroutine and frees it. Real ids
    // start at 1.
    if (!routine.Valid()) return 0;
    if (!owner || owner->IsDestroyed()) return 0;
    if (!owner->gameObject() || !owner->gameObject()->activeInHierarchy()) {
        Log::Warning("Routine '" + name + "' couldn't be started because the game object '" + owner->name() +
                     "' is inactive!");
        return 0;
    }
    auto e = std::make_unique<Entry>();
    e->id = Scheduled().nextId++;
    e->owner = owner;
    e->ownerAlive = owner->weak_from_this();
    e->name = name;
    e->handle = routine.Release();
    e->startedFrame = Time::frameCount();
    Entry* raw = e.get();
    Scheduled().entries.push_back(std::move(e));
    int id = raw->id;
    // Runs at once up to its first wait. `raw` stays valid: entries are only freed by Compact,
    // which never runs while a routine is running.
    ResumeEntry(*raw);
    return id;
}

void RoutineScheduler::Stop(Component* owner, const std::string& name)
{
    for (auto& e : Scheduled().entries) {
        if (e->finished || e->owner != owner || e->name != name || name.empty()) continue;
        if (e->running)
            e->stopRequested = true;
        else
            Finish(*e);
    }
}

void RoutineScheduler::Stop(int id)
{
    for (auto& e : Scheduled().entries) {
        if (e->finished || e->id != id) continue;
        if (e->running)
            e->stopRequested = true;
        else
            Finish(*e);
    }
}

void RoutineScheduler::StopAll(Component* owner)
{
    for (auto& e : Scheduled().entries) {
        if (e->finished || e->owner != owner) continue;
        if (e->running)
            e->stopRequested = true;
        else
            Finish(*e);
    }
}

bool RoutineScheduler::IsRunning(int id)
{
    for (auto& e : Scheduled().entries)
        if (e->id == id) return !e->finished;
    return false;
}

size_t RoutineScheduler::Count()
{
    size_t n = 0;
    for (auto& e : Scheduled().entries) n += !e->finished;
    return n;
}

void RoutineScheduler::ResumeFrame()
{
    int64_t frame = Time::frameCount();
    // A resumed routine can append entries, so the loop indexes and asks for size() each time;
    // iterators could be invalidated.
    for (size_t i = 0; i < Scheduled().entries.size(); ++i) {
        Entry* e = Scheduled().entries[i].get();
        if (e->finished || e->running) continue;
        if (e->ownerAlive.expired() || e->owner->IsDestroyed()) {
            Finish(*e);
            continue;
        }
        if (e->startedFrame == frame) continue;  // started this frame: its first wait begins now
        if (!Ready(e->handle.promise().wait)) continue;
        ResumeEntry(*e);
    }
    Compact();
}

double RoutineScheduler::NextDue()
{
    double due = std::numeric_limits<double>::infinity();
    const float scale = Time::timeScale();
    for (auto& e : Scheduled().entries) {
        if (e->finished) continue;
        const RoutineWait& w = e->handle.promise().wait;
        switch (w.kind) {
            case RoutineWait::Kind::Seconds:
                // Turns game seconds into real ones: 1 second left at scale 0.5 is due in 2. At
                // scale 0 game time stands still, so the wait sets no due time.
                if (scale > 0) due = std::min(due, std::max(0.0, w.until - Time::time()) / scale);
                break;
            case RoutineWait::Kind::RealSeconds:
                due = std::min(due, std::max(0.0, w.until - Time::realtimeSinceStartup()));
                break;
            case RoutineWait::Kind::Until:
                // Polled in whatever frame comes: a condition turned true by another thread (a
                // reply, a parse) wakes the loop, a child routine's own wait counts for itself.
                break;
            default:
                return 0;
        }
    }
    return due;
}

void RoutineScheduler::ResumeEndOfFrame()
{
    for (size_t i = 0; i < Scheduled().entries.size(); ++i) {
        Entry* e = Scheduled().entries[i].get();
        if (e->finished || e->running) continue;
        if (e->ownerAlive.expired() || e->owner->IsDestroyed()) {
            Finish(*e);
            continue;
        }
        // `startedFrame` is not checked here: a routine started this frame, even during this loop,
        // may resume in the same phase.
        if (e->handle.promise().wait.kind != RoutineWait::Kind::EndOfFrame) continue;
        ResumeEntry(*e);
    }
    Compact();
}

void RoutineScheduler::Clear()
{
    for (auto& e : Scheduled().entries)
        if (!e->finished) Finish(*e);
    Scheduled().entries.clear();
    // Numbering restarts, so an id kept from before Clear may later name a different routine.
    Scheduled().nextId = 1;
}

}  // namespace engine
