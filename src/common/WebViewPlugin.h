#pragma once
#include <string>

#include "common/AndroidBridge.h"

// Game-side face of the platform class cn.tovrel.game.android.WebViewPlugin, which shows the
// store-review prompt.
class WebViewPlugin {
public:
    static inline const std::string ClassName = "cn.tovrel.game.android.WebViewPlugin";

    // The platform plugin object.
    static WebViewPlugin getInstance();
    // Asks the platform to show the store-review prompt.
    void ShowComment() const;

    const BridgeHandle& handle() const { return handle_; }

private:
    explicit WebViewPlugin(BridgeHandle handle) : handle_(std::move(handle)) {}
    BridgeHandle handle_;
};
