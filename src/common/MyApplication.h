#pragma once
#include <memory>
#include <string>

#include "common/ApplicationStateListener.h"

// Game-side face of the platform class cn.tovrel.game.android.MyApplication.
class MyApplication {
public:
    static inline const std::string ClassName = "cn.tovrel.game.android.MyApplication";
    static inline const std::string ListenerInterface = "cn.tovrel.game.android.ApplicationStateListener";

    // Registers `listener` for foreground notifications (main thread); replaces an earlier one.
    static void setStateListener(std::shared_ptr<ApplicationStateListener> listener);
};
