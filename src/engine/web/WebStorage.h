#pragma once
#include <functional>

namespace engine::web {

// The preferences' persistent copy in the browser: the database lives in the page's file system,
// which the page script fills from IndexedDB before the game starts and writes back after every
// write of the preferences (one copy at a time; writes meanwhile are folded into the next one),
// so a reload or a closed tab loses at most the last write. A tab that found storage refused
// (private mode, no quota) or the game open in another tab keeps its changes in memory only.
class WebStorage {
public:
    enum class State {
        Kept,      // written through to the browser's store
        Refused,   // the browser refused the store, or a copy to it failed
        OtherTab,  // another tab of the game holds the store; this one writes nothing back
    };
    // Hooks the preferences' writes; call after Preferences::Open.
    static void Start();
    static State Current();
    // Told, on the page's thread, when the store becomes unusable (once per change of state).
    static void SetFailureHandler(std::function<void(State)> handler);
};

}  // namespace engine::web
