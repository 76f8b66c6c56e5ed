#include "common/DeviceUtils.h"

#include "common/AndroidBridge.h"

namespace TovrelGames::Utils {

std::string DeviceUtils::getDeviceIdfa()
{
    BridgeHandle activity = AndroidBridge::CurrentActivity();
    BridgeHandle resolver =
        AndroidBridge::CallObject(activity, "getContentResolver", {}, "android.content.ContentResolver");
    return AndroidBridge::CallStaticString(SecureSettingsClass, "getString", {resolver, std::string("android_id")});
}

}  // namespace TovrelGames::Utils
