#pragma once
#include <string>

namespace TovrelGames::Utils {

// Device reads of the Android side that go through the platform bridge.
class GamePlugin {
public:
    static inline const std::string TelephonyManagerClass = "android.telephony.TelephonyManager";
    // Value of the platform constant Context.TELEPHONY_SERVICE.
    static inline const std::string TELEPHONY_SERVICE = "phone";

    // The device IMEI through the telephony service of the application context; logged. Any
    // failure (no permission, no telephony) is logged and gives "".
    static std::string GetIMEI();
};

}  // namespace TovrelGames::Utils
