#pragma once
#include <string>

#include "common/AndroidBridge.h"

// Game-side face of the analytics plug-in cn.tovrel.plugin.RangersAppLogPlugin. All calls go
// through one class handle taken on first use.
class RangersAppLogPlugin {
public:
    static inline const std::string ClassName = "cn.tovrel.plugin.RangersAppLogPlugin";

    // Starts the plug-in with an application id and a channel ("default").
    static void Init(const std::string& appId, const std::string& channel);
    static void setEnableLog(bool enable);
    static void setEnablePlay(bool enable);
    // Offered to games; not called by this one.
    static void setUserProperty(const std::string& value, const std::string& key);
    static void setUserUniqueID(const std::string& id);
    static void logEvent(const std::string& eventName, const std::string& jsonParameters);

    // The cached class handle.
    static const BridgeHandle& ClassHandle();
};
