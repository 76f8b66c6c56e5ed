#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Component;

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { NextFrame, EndOfFrame, Seconds, RealSeconds, Until } kind = Kind::NextFrame;
    double until = 0;                 // Seconds: game time; RealSeconds: real time
    std::function<bool()> condition;  // Until
};

// A frame-spanning routine written as a C++20 coroutine:
//   Routine Fade() { co_await Seconds(0.5f); ... co_await NextFrame(); }
// Start it with Component::StartRoutine. It runs at once up to its first wait.
// GCC 12 destroys the temporaries of a co_await expression twice, so a wait whose condition
// owns state (a lambda capturing a shared_ptr, a string...) must be bound to a local first:
//   auto ready = Until([req] { return req->done; });
//   co_await ready;
// Waits without owned state (NextFrame(), Seconds(s), awaiting a Routine) are safe inline.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();
    Handle Release()
    {
        Handle h = handle_;
        handle_ = {};
        return h;
    }
    bool Valid() const { return bool(handle_); }

    // Awaiting a routine from another routine starts it on the same component and waits for its end.
    bool await_ready() const noexcept { return false; }
    void await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    Handle handle_{};
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits until the next frame's routine phase.
detail::WaitAwaiter NextFrame();
// Waits until the end of the current frame.
detail::WaitAwaiter EndOfFrame();
// Waits the given seconds of scaled game time.
detail::WaitAwaiter Seconds(double seconds);
// Waits the given seconds of real time.
detail::WaitAwaiter RealSeconds(double seconds);
// Waits until `condition` answers true (checked once a frame).
detail::WaitAwaiter Until(std::function<bool()> condition);
// Waits until an operation with isDone() is done.
template <class Op>
detail::WaitAwaiter WaitFor(std::shared_ptr<Op> op)
{
    return Until([op] { return !op || op->isDone(); });
}

// The routines of every component: started, resumed each frame, stopped by owner or name.
class RoutineScheduler {
public:
    static int Start(Component* owner, Routine routine, const std::string& name);
    static void Stop(Component* owner, const std::string& name);
    static void Stop(int id);
    static void StopAll(Component* owner);
    static bool IsRunning(int id);
    static size_t Count();
    // Real seconds until a routine next resumes: 0 when one waits for a frame, the shortest timed
    // wait left otherwise, infinity with none. A condition counts for nothing: it is checked in
    // whatever frame comes, and a thread that makes one true calls Engine::Wake.
    static double NextDue();
    // Frame phases.
    static void ResumeFrame();
    static void ResumeEndOfFrame();
    static void Clear();
};

}  // namespace engine
