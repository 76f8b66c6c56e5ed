#pragma once
#include <deque>

namespace TovrelGames::ad {

// How the debug network behaves, for tests and the driver. By default every ad is ready at once
// and every show completes; tests can make ads load after a delay, fill only sometimes, or script
// the outcome of the coming shows.
class DebugAdBehaviour {
public:
    enum class ShowResult { Completed, Skipped, Failed };

    // Every ad counts as ready whether or not it was loaded.
    static inline bool alwaysReady = true;
    // Seconds between a preload and its result, when not alwaysReady.
    static inline float loadDelay = 0.5f;
    // Chance, 0..1, that a preload fills (drawn from the game's random generator).
    static inline float fillRate = 1.0f;
    // Outcomes of the coming shows, first first; Completed once the list is used up.
    static inline std::deque<ShowResult> nextShows;

    // The outcome of the next show.
    static ShowResult TakeNextShow() {
        if (nextShows.empty()) return ShowResult::Completed;
        ShowResult r = nextShows.front();
        nextShows.pop_front();
        return r;
    }
    // Back to the defaults.
    static void Reset() {
        alwaysReady = true;
        loadDelay = 0.5f;
        fillRate = 1.0f;
        nextShows.clear();
    }
};

}  // namespace TovrelGames::ad
