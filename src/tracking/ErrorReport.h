#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "engine/Log.h"
#include "engine/WallClock.h"

namespace TovrelGames::Tracking {

// Sends every error and exception the application logs to the error-report endpoint
// ("<server>/MusicError"), once the remote configuration has switched it on. A burst of errors
// less than messageUpdateSendInterval apart is sent only for its first error, and an error
// already sent in this run is not sent again.
class ErrorReport {
public:
    static inline float messageUpdateSendInterval = 0.1f;
    static inline engine::DateTime lastPostTime{};  // earliest representable
    static inline std::map<std::string, std::string> errDic;
    static inline std::string userInfo;
    static inline int32_t timeOut = 5000;
    static inline std::string serverUrl;  // the endpoint, set at start-up

    // Start-up hook: builds userInfo, resolves the endpoint, subscribes to the log stream.
    static void Startup();
    // Unsubscribes and clears the state (tests).
    static void Shutdown();
    // The log handler: errors and exceptions go to AddError when the report is switched on.
    static void OnLogMessage(const std::string& condition, const std::string& stackTrace, engine::LogType type);
    // The throttled post of one error.
    static void AddError(const std::string& condition, const std::string& stackTrace);
    // Identical to the base report's post.
    static void HttpPost(const std::string& url, const std::string& payload, int32_t timeOutMs);
    // `text` with the data folder's paths made relative to it and the home folder written "~",
    // so that no report carries the player's account name.
    static std::string HidePaths(const std::string& text);
    // The device's IMEI through the platform bridge; "" where it cannot be read.
    static std::string GetIMEI();

private:
    static inline int subscription_ = 0;
    // Log lines arrive on whichever thread logged them.
    static inline std::mutex mutex_;
};

}  // namespace TovrelGames::Tracking
