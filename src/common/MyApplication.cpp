#include "common/MyApplication.h"

#include "common/AndroidBridge.h"
#include "common/ForegroundWatcher.h"

void MyApplication::setStateListener(std::shared_ptr<ApplicationStateListener> listener)
{
    BridgeHandle proxy = AndroidBridge::NewProxy(ListenerInterface);
    AndroidBridge::CallStatic(ClassName, "setStateListener", {proxy});
    // The desktop stands in for the platform's foreground detection.
    ForegroundWatcher::SetListener(std::move(listener));
}
