/*
 * Reads the device id through a chain of bridge calls, each using the handle the one before
 * returned: activity, application context, telephony service. An exception at any step ends the
 * chain with an empty result.
 */
#include "common/GamePlugin.h"

#include <exception>

#include "common/AndroidBridge.h"
#include "engine/Log.h"

namespace TovrelGames::Utils {

std::string GamePlugin::GetIMEI()
{
    try {
        BridgeHandle activity = AndroidBridge::CurrentActivity();
        BridgeHandle context =
            AndroidBridge::CallObject(activity, "getApplicationContext", {}, "android.content.Context");
        BridgeHandle telephony =
            AndroidBridge::CallObject(context, "getSystemService", {TELEPHONY_SERVICE}, TelephonyManagerClass);
        // Checked before the handle is used for the id call.
        if (!telephony) {
            engine::Log::Info("GetIMEI: no telephony service");
            return "";
        }
        std::string imei = AndroidBridge::CallString(telephony, "getDeviceId");
        engine::Log::Info("IMEI:" + imei);
        return imei;
    } catch (const std::exception& e) {
        engine::Log::Info(std::string("GetIMEI failed: ") + e.what());
    } catch (...) {
        engine::Log::Info("GetIMEI failed");
    }
    return "";
}

}  // namespace TovrelGames::Utils
