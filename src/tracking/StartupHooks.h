#pragma once

namespace TovrelGames::Tracking {

// Registers the two start-up hooks of the tracking layer with the scene system: once the first
// scene has loaded, the maker's tracker fills its device record and registers, and the error
// report subscribes to the log. The hooks run once per process, however often this is called.
void InstallStartupHooks();
// Runs the hooks now if they have not run yet (what the scene listener calls).
void RunStartupHooks();
// Forgets that the hooks ran and undoes them (tests, between engine resets).
void ResetStartupHooks();

}  // namespace TovrelGames::Tracking
