/*
 * Runs an action and then yields one frame, and creates the dispatcher component on demand.
 */
#include "common/MainThreadDispatcher.h"

namespace TovrelGames::Thread {

engine::Routine RunActionThenWaitFrame(std::function<void()> action)
{
    action();
    co_await engine::NextFrame();
}

void MainThreadDispatcher::EnsureCreated()
{
    if (!IsInstantiated()) Instance();
}

}  // namespace TovrelGames::Thread
