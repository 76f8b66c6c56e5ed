/*
 * Creates the dispatcher through the base's Instance, which does nothing while quitting.
 */
#include "common/TovrelMainThreadDispatcher.h"

namespace tovrel {

void MainThreadDispatcher::EnsureCreated()
{
    Instance();
}

}  // namespace tovrel
