#include "common/FirebasePlugin.h"

void FirebasePlugin::init()
{
    AndroidBridge::CallStatic(ClassName, "init", {AndroidBridge::CurrentActivity()});
}

void FirebasePlugin::setUserProperty(const std::string& value, const std::string& name)
{
    AndroidBridge::CallStatic(ClassName, "setUserProperty", {value, name});
}

void FirebasePlugin::logEvent(const std::string& eventName, const std::optional<std::string>& jsonParameters)
{
    // Absent parameters travel as monostate, which keeps them distinct from an empty string.
    BridgeArg parameters = jsonParameters ? BridgeArg(*jsonParameters) : BridgeArg(std::monostate{});
    AndroidBridge::CallStatic(ClassName, "logEvent", {eventName, parameters});
}
