/*
 * Calls a function behind a catch-all: an empty one is skipped, and non-standard exceptions are
 * logged without any detail.
 */
#include "engine/Event.h"

#include <exception>

#include "engine/Log.h"

namespace engine {

void GuardedCall(const std::string& what, const std::function<void()>& fn)
{
    if (!fn) return;
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Exception(what + ": " + e.what());
    } catch (...) {
        Log::Exception(what + ": unknown exception");
    }
}

}  // namespace engine
