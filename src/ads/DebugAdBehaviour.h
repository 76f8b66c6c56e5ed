#pragma once
#include <deque>
#include <functional>
#include <vector>

namespace TovrelGames::ad {

// How the debug network behaves, for tests and the driver. By default every ad is ready at once
// and every show completes; tests can make ads load after a delay, fill only sometimes, or script
// the outcome of the coming shows.
class DebugAdBehaviour {
public:
    // Held: the show stays on screen until EndHeldShows() closes it, like a video the player is
    // still watching while the game goes on underneath.
    enum class ShowResult { Completed, Skipped, Failed, Held };

    // Every ad counts as ready whether or not it was loaded.
    static inline bool alwaysReady = true;
    // Seconds between a preload and its result, when not alwaysReady.
    static inline float loadDelay = 0.5f;
    // Chance, 0..1, that a preload fills (drawn from the game's random generator).
    static inline float fillRate = 1.0f;
    // Outcomes of the coming shows, first first; Completed once the list is used up.
    static inline std::deque<ShowResult> nextShows;

    // The closings of held shows, oldest first.
    static inline std::vector<std::function<void()>> heldShows;

    // Closes every held show, oldest first.
    static void EndHeldShows()
    {
        auto held = std::move(heldShows);
        heldShows.clear();
        for (auto& close : held) close();
    }

    // The outcome of the next show.
    static ShowResult TakeNextShow()
    {
        if (nextShows.empty()) return ShowResult::Completed;
        ShowResult r = nextShows.front();
        nextShows.pop_front();
        return r;
    }
    // Back to the defaults.
    static void Reset()
    {
        alwaysReady = true;
        loadDelay = 0.5f;
        fillRate = 1.0f;
        nextShows.clear();
        heldShows.clear();
    }
};

}  // namespace TovrelGames::ad
