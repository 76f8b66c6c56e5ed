#include "tracking/ErrorReport.h"

#include "common/DeviceUtils.h"
#include "common/GameUtils.h"
#include "config/AppConfig.h"
#include "config/GameConfigHelper.h"
#include "config/ServerAddress.h"
#include "engine/Engine.h"
#include "tracking/HttpReport.h"

namespace TovrelGames::Tracking {

void ErrorReport::Startup() {
    {
        std::lock_guard lock(mutex_);
        userInfo = "APPIdentifier:" + engine::Application::identifier + "\nAppVersion:" + engine::Application::version +
                   "\nUDID:" + Utils::GameUtils::GetUDID() + "\nIDFA:" + Utils::DeviceUtils::getDeviceIdfa() +
                   "\nIMEI:" + GetIMEI();
        errDic.clear();
        serverUrl = Config::ServerAddress::Resolve(BuildTools::Config::AppConfig::Instance().errorReportServer + "/MusicError");
    }
    if (subscription_ == 0) subscription_ = engine::Log::Subscribe(&ErrorReport::OnLogMessage);
    engine::Log::Info("错误日志汇报系统初始化");
}

void ErrorReport::Shutdown() {
    if (subscription_ != 0) engine::Log::Unsubscribe(subscription_);
    subscription_ = 0;
    std::lock_guard lock(mutex_);
    errDic.clear();
    lastPostTime = {};
}

void ErrorReport::OnLogMessage(const std::string& condition, const std::string& stackTrace, engine::LogType type) {
    if (type != engine::LogType::Error && type != engine::LogType::Exception) return;
    auto remote = Config::GameConfigHelper::Holder();
    if (!remote || !remote->shouldOpenErrorReport()) return;
    AddError(condition, stackTrace);
}

void ErrorReport::AddError(const std::string& condition, const std::string& stackTrace) {
    std::string text, url;
    {
        std::lock_guard lock(mutex_);
        const engine::DateTime now = engine::WallClock::Now();
        const int64_t quiet = static_cast<int64_t>(messageUpdateSendInterval * engine::DateTime::TicksPerSecond);
        bool seen = errDic.count(condition) > 0;
        for (auto it = errDic.begin(); !seen && it != errDic.end(); ++it) seen = it->second == stackTrace;
        if (now.ticks - lastPostTime.ticks < quiet || seen) {
            lastPostTime = now;
            return;
        }
        lastPostTime = now;
        errDic[condition] = stackTrace;
        text = userInfo + "\nTime:" + now.ToString() + "\nErrorCondition:" + condition + "\nErrorStackTrace" + stackTrace + "\n";
        url = serverUrl;
    }
    engine::Log::Info("错误日志汇报:" + text);
    HttpPost(url, text, timeOut);
}

void ErrorReport::HttpPost(const std::string& url, const std::string& payload, int32_t timeOutMs) {
    HttpReport::HttpPost(url, payload, timeOutMs);
}

std::string ErrorReport::GetIMEI() {
    engine::Log::Info("IMEI: not readable on this platform");
    return "";
}

}  // namespace TovrelGames::Tracking
