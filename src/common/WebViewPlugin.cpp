/*
 * Fetches the platform's plugin object and forwards calls to it through its handle.
 */
#include "common/WebViewPlugin.h"

WebViewPlugin WebViewPlugin::getInstance()
{
    return WebViewPlugin(AndroidBridge::CallStaticObject(ClassName, "getInstance"));
}

void WebViewPlugin::ShowComment() const
{
    AndroidBridge::Call(handle_, "ShowComment");
}
