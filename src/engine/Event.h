#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

// A listener list whose entries carry a label naming their handler, "Class.Method", so the
// driver and logs can tell them apart. Listeners run in the order added; one that throws is
// logged and the rest still run.
template <class... Args>
class Event {
public:
    struct Listener {
        std::string label;
        std::function<void(Args...)> fn;
    };
    void AddListener(const std::string& label, std::function<void(Args...)> fn)
    {
        listeners_.push_back({label, std::move(fn)});
    }
    void RemoveListener(const std::string& label)
    {
        std::erase_if(listeners_, [&](auto& l) { return l.label == label; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    bool HasLabel(const std::string& label) const
    {
        for (auto& l : listeners_)
            if (l.label == label) return true;
        return false;
    }
    bool empty() const { return listeners_.empty(); }
    const std::vector<Listener>& listeners() const { return listeners_; }
    void Invoke(Args... args) const
    {
        auto copy = listeners_;  // listeners may change the list
        for (auto& l : copy) Guard(l.label, [&] { l.fn(args...); });
    }

private:
    static void Guard(const std::string& label, const std::function<void()>& fn);
    std::vector<Listener> listeners_;
};

// Runs `fn`, logging an exception it throws (with `what` naming the caller) instead of passing it on.
void GuardedCall(const std::string& what, const std::function<void()>& fn);

template <class... Args>
void Event<Args...>::Guard(const std::string& label, const std::function<void()>& fn)
{
    GuardedCall(label, fn);
}

}  // namespace engine
