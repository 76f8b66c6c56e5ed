/*
 * Forwards each analytics call to a static method of the platform class through AndroidBridge,
 * passing the arguments in the order given.
 */
#include "common/RangersAppLogPlugin.h"

// The function-local static delays the lookup until the first call and runs it once, even with
// several threads. The returned reference stays valid until program exit.
const BridgeHandle& RangersAppLogPlugin::ClassHandle()
{
    static const BridgeHandle handle = AndroidBridge::FindClass(ClassName);
    return handle;
}

void RangersAppLogPlugin::Init(const std::string& appId, const std::string& channel)
{
    AndroidBridge::CallStatic(ClassHandle(), "Init", {appId, channel});
}

void RangersAppLogPlugin::setEnableLog(bool enable)
{
    AndroidBridge::CallStatic(ClassHandle(), "setEnableLog", {enable});
}

void RangersAppLogPlugin::setEnablePlay(bool enable)
{
    AndroidBridge::CallStatic(ClassHandle(), "setEnablePlay", {enable});
}

// The value comes before the key, and both are strings, so swapped arguments would still compile.
void RangersAppLogPlugin::setUserProperty(const std::string& value, const std::string& key)
{
    AndroidBridge::CallStatic(ClassHandle(), "setUserProperty", {value, key});
}

void RangersAppLogPlugin::setUserUniqueID(const std::string& id)
{
    AndroidBridge::CallStatic(ClassHandle(), "setUserUniqueID", {id});
}

void RangersAppLogPlugin::logEvent(const std::string& eventName, const std::string& jsonParameters)
{
    AndroidBridge::CallStatic(ClassHandle(), "logEvent", {eventName, jsonParameters});
}
