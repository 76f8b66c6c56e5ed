#include "config/DefaultGameConfig.h"

#include "config/JsonFields.h"

namespace TovrelGames::Config {

void DefaultGameConfig::ReadJson(const nlohmann::json& o)
{
    JsonFields::Read(o, "userLabel", userLabel);
    JsonFields::Read(o, "labelRatio", labelRatio);
    JsonFields::Read(o, "adLoadInterval", adLoadInterval);
    JsonFields::Read(o, "preloadAdBeforeShow", preloadAdBeforeShow);
    JsonFields::Read(o, "preloadAdAfterClose", preloadAdAfterClose);
    JsonFields::Read(o, "preloadBeforeCheck", preloadBeforeCheck);
    JsonFields::Read(o, "openErrorReport", openErrorReport);
    JsonFields::Read(o, "openDataTracker", openDataTracker);
    JsonFields::Read(o, "openDataTrackerBase", openDataTrackerBase);
    JsonFields::Read(o, "openManualADLoad", openManualADLoad);
}

}  // namespace TovrelGames::Config
