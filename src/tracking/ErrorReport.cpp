/*
 * Turns logged errors into posts to the report endpoint. Startup builds the device header and the
 * address, then subscribes OnLogMessage, which filters by log type and remote switch before
 * calling AddError. AddError decides under mutex_ whether the error is new and outside the quiet
 * interval, builds the text with HidePaths, and posts it once the lock is released. Shutdown
 * unsubscribes and empties the state, so that Startup can run again.
 */
#include "tracking/ErrorReport.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "common/DeviceUtils.h"
#include "common/GamePlugin.h"
#include "common/GameUtils.h"
#include "config/AppConfig.h"
#include "config/GameConfigHelper.h"
#include "config/ServerAddress.h"
#include "engine/Engine.h"
#include "tracking/HttpReport.h"

namespace TovrelGames::Tracking {

namespace {
// Replaces every `prefix` that ends at a path boundary; `keepSeparator` false also swallows the
// "/" after it (so "<data>/prefs.db" becomes "prefs.db").
void ReplacePathPrefix(std::string& text, std::string prefix, const std::string& by, bool keepSeparator)
{
    while (prefix.size() > 1 && prefix.back() == '/') prefix.pop_back();
    if (prefix.size() < 2) return;  // "" or "/": nothing worth hiding
    size_t pos = 0;
    while ((pos = text.find(prefix, pos)) != std::string::npos) {
        const size_t end = pos + prefix.size();
        const bool boundary = end == text.size() || text[end] == '/' || text[end] == '"' || text[end] == '\'' ||
                              text[end] == ' ' || text[end] == ':' || text[end] == ')' || text[end] == '\n';
        // Not the tail of a longer path ("/srv/home/alice").
        const char before = pos == 0 ? ' ' : text[pos - 1];
        const bool startsHere = !(std::isalnum(static_cast<unsigned char>(before)) || before == '/' || before == '.' ||
                                  before == '_' || before == '-' || before == '~');
        // A match inside a longer name is left alone: prefix "/d/app" does not touch "/d/app2" or
        // "/x/d/app".
        if (!boundary || !startsHere) {
            pos = end;
            continue;
        }
        // With prefix "/d/app" and no separator kept, "open /d/app/x.db" has pos 5 and end 11; cut
        // becomes 12 and the result is "open x.db". In "open /d/app:" no slash follows, so it
        // becomes "open .:".
        size_t cut = end;
        std::string with = by;
        if (!keepSeparator) {
            if (cut < text.size() && text[cut] == '/')
                ++cut;
            else
                with = ".";  // the folder itself
        }
        text.replace(pos, cut - pos, with);
        // Continues after the replacement, so inserted text is not searched again.
        pos += with.size();
    }
}
}  // namespace

std::string ErrorReport::HidePaths(const std::string& text)
{
    std::string out = text;
    const std::string data = engine::Application::persistentDataPath;
    if (!data.empty()) {
        // With the error code a failed lookup does not throw; the folder is then replaced just as
        // it is spelled in the setting.
        std::error_code ec;
        const std::string absolute = std::filesystem::absolute(data, ec).lexically_normal().string();
        if (!ec && absolute != data) ReplacePathPrefix(out, absolute, "", false);
        ReplacePathPrefix(out, data, "", false);
    }
    // Must follow the data folder. With home "/home/u" and data "/home/u/app", replacing home
    // first would turn "/home/u/app/log" into "~/app/log", which no longer matches the data path.
    if (const char* home = std::getenv("HOME")) ReplacePathPrefix(out, home, "~", true);
    return out;
}

void ErrorReport::Startup()
{
    {
        std::lock_guard lock(mutex_);
        userInfo = "APPIdentifier:" + engine::Application::identifier + "\nAppVersion:" + engine::Application::version +
                   "\nUDID:" + Utils::GameUtils::GetUDID() + "\nIDFA:" + Utils::DeviceUtils::getDeviceIdfa() +
                   "\nIMEI:" + GetIMEI();
        errDic.clear();
        serverUrl =
            Config::ServerAddress::Resolve(BuildTools::Config::AppConfig::Instance().errorReportServer + "/MusicError");
    }
    // Zero means not subscribed; the test keeps a repeated Startup from handling each log line
    // twice.
    if (subscription_ == 0) subscription_ = engine::Log::Subscribe(&ErrorReport::OnLogMessage);
    engine::Log::Info("错误日志汇报系统初始化");
}

void ErrorReport::Shutdown()
{
    // Done before the clearing, so that new log lines do not refill errDic.
    if (subscription_ != 0) engine::Log::Unsubscribe(subscription_);
    subscription_ = 0;
    std::lock_guard lock(mutex_);
    errDic.clear();
    lastPostTime = {};
}

void ErrorReport::OnLogMessage(const std::string& condition, const std::string& stackTrace, engine::LogType type)
{
    if (type != engine::LogType::Error && type != engine::LogType::Exception) return;
    auto remote = Config::GameConfigHelper::Holder();
    // Errors logged before the remote configuration is there are dropped, not queued.
    if (!remote || !remote->shouldOpenErrorReport()) return;
    AddError(condition, stackTrace);
}

void ErrorReport::AddError(const std::string& condition, const std::string& stackTrace)
{
    std::string text, url;
    {
        std::lock_guard lock(mutex_);
        const engine::DateTime now = engine::WallClock::Now();
        const int64_t quiet = static_cast<int64_t>(messageUpdateSendInterval * engine::DateTime::TicksPerSecond);
        bool seen = errDic.count(condition) > 0;
        // A match on either the message or the stack trace counts as already sent.
        for (auto it = errDic.begin(); !seen && it != errDic.end(); ++it) seen = it->second == stackTrace;
        if (now.ticks - lastPostTime.ticks < quiet || seen) {
            // A suppressed error restarts the interval too. At 0.1 s, errors at 0, 60 and 120 ms
            // yield one post, as the third is 60 ms after the second. An error suppressed by the
            // interval alone is not stored, so it can still be sent later.
            lastPostTime = now;
            return;
        }
        lastPostTime = now;
        errDic[condition] = stackTrace;
        text = userInfo + "\nTime:" + now.ToString() + "\nErrorCondition:" + HidePaths(condition) +
               "\nErrorStackTrace" + HidePaths(stackTrace) + "\n";
        url = serverUrl;
    }
    // Runs without the lock: mutex_ is not recursive, and an error logged from here could come
    // back through OnLogMessage.
    engine::Log::Info("错误日志汇报:" + text);
    HttpPost(url, text, timeOut);
}

void ErrorReport::HttpPost(const std::string& url, const std::string& payload, int32_t timeOutMs)
{
    HttpReport::HttpPost(url, payload, timeOutMs);
}

std::string ErrorReport::GetIMEI()
{
    return Utils::GamePlugin::GetIMEI();
}

}  // namespace TovrelGames::Tracking
