#pragma once
#include <string>

namespace TovrelGames::Utils {

// Device facts read from the platform.
class DeviceUtils {
public:
    static inline const std::string SecureSettingsClass = "android.provider.Settings$Secure";

    // The advertising id: the secure setting "android_id" read through the current activity's
    // content resolver; empty when the platform has none (the desktop by default).
    static std::string getDeviceIdfa();
};

}  // namespace TovrelGames::Utils
