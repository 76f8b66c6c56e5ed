#pragma once
#include <optional>
#include <string>

#include "common/AndroidBridge.h"

// Game-side face of the analytics plug-in cn.tovrel.plugin.FirebasePlugin.
class FirebasePlugin {
public:
    static inline const std::string ClassName = "cn.tovrel.plugin.FirebasePlugin";

    // Starts the plug-in with the current activity.
    static void init();
    // Sets a user property: value first, then its name ("UserABTag").
    static void setUserProperty(const std::string& value, const std::string& name);
    // Logs an event with its parameters as JSON text, or none.
    static void logEvent(const std::string& eventName, const std::optional<std::string>& jsonParameters);
};
