#pragma once
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace TovrelGames::Config {

// A subscriber list that may be added to from any thread: the list is replaced, never edited in
// place, and Invoke runs on a snapshot. A subscriber that throws is logged as an error and the
// others still run.
template <class... Args>
class ConfigEvent {
public:
    using Fn = std::function<void(Args...)>;

    // Adds a subscriber (ignored when empty).
    void Add(Fn fn)
    {
        if (!fn) return;
        std::lock_guard lock(mutex_);
        auto next = std::make_shared<std::vector<Fn>>(*list_);
        next->push_back(std::move(fn));
        list_ = std::move(next);
    }
    // Removes every subscriber.
    void Clear()
    {
        std::lock_guard lock(mutex_);
        list_ = std::make_shared<const std::vector<Fn>>();
    }
    bool HasSubscribers() const { return !Snapshot()->empty(); }

    // Calls every subscriber in the order added.
    void Invoke(Args... args) const
    {
        auto list = Snapshot();
        for (const auto& fn : *list) {
            try {
                fn(args...);
            } catch (const std::exception& e) {
                engine::Log::Error(std::string("config callback failed: ") + e.what());
            } catch (...) {
                engine::Log::Error("config callback failed with an unknown exception");
            }
        }
    }

private:
    std::shared_ptr<const std::vector<Fn>> Snapshot() const
    {
        std::lock_guard lock(mutex_);
        return list_;
    }
    mutable std::mutex mutex_;
    std::shared_ptr<const std::vector<Fn>> list_ = std::make_shared<const std::vector<Fn>>();
};

}  // namespace TovrelGames::Config
