/*
 * Keeps a mutex-guarded list of reset functions, each held once, and runs them on request.
 */
#include "common/SingletonQuitFlags.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace tovrel {

namespace {
std::mutex& Mutex()
{
    static std::mutex m;
    return m;
}
std::vector<void (*)()>& Clears()
{
    static std::vector<void (*)()> list;
    return list;
}
}  // namespace

void SingletonQuitFlags::Register(void (*clear)())
{
    std::lock_guard lock(Mutex());
    if (std::find(Clears().begin(), Clears().end(), clear) == Clears().end()) Clears().push_back(clear);
}

void SingletonQuitFlags::ClearAll()
{
    // The resets run on a copy after the lock is released; a reset that called Register under this
    // non-recursive mutex would deadlock.
    std::vector<void (*)()> copy;
    {
        std::lock_guard lock(Mutex());
        copy = Clears();
    }
    for (auto clear : copy) clear();
}

}  // namespace tovrel
