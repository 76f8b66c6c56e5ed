/*
 * Runs the tracking start-up once, triggered by a scene load, with hooksRan as the guard.
 */
#include "tracking/StartupHooks.h"

#include "engine/Scene.h"
#include "tracking/ErrorReport.h"
#include "tracking/TovrelDataTracker.h"

namespace TovrelGames::Tracking {

namespace {
bool hooksRan = false;
}  // namespace

void InstallStartupHooks()
{
    engine::SceneSystem::OnSceneLoaded([](const std::string&) { RunStartupHooks(); });
}

void RunStartupHooks()
{
    if (hooksRan) return;
    // Set before the hooks run, so a nested call returns at once.
    hooksRan = true;
    TovrelDataTracker::Startup();
    ErrorReport::Startup();
}

void ResetStartupHooks()
{
    hooksRan = false;
    ErrorReport::Shutdown();
    TovrelDataTracker::ResetState();
}

}  // namespace TovrelGames::Tracking
