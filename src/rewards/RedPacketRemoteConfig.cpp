// The red-packet client's remote configuration: the document with its server list, fetched
// until it arrives, with the local configuration standing in meanwhile.
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "config/ServerAddress.h"
#include "engine/GameObject.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "rewards/RedPacketManager.h"

namespace tovrel {

// Entries that are not strings, or are empty, are dropped and the rest keep their order; the
// document is refused only if none remain.
std::optional<RemoteConfig> RemoteConfig::Parse(const std::string& text)
{
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    RemoteConfig c;
    if (auto it = j.find("remoteUrl"); it != j.end() && it->is_array())
        for (const auto& u : *it)
            if (u.is_string() && !u.get<std::string>().empty()) c.remoteUrl.push_back(u.get<std::string>());
    if (auto it = j.find("getCashLimit"); it != j.end() && it->is_number_integer()) c.getCashLimit = it->get<int>();
    if (c.remoteUrl.empty()) return std::nullopt;  // nowhere to log in
    return c;
}

std::string RemoteConfig::Json() const
{
    // Plain json sorts its keys, so getCashLimit comes before remoteUrl whatever the order here.
    return nlohmann::json{{"remoteUrl", remoteUrl}, {"getCashLimit", getCashLimit}}.dump();
}

std::string RedPacketManager::DefaultRemoteConfigUrl()
{
    return TovrelGames::Config::ServerAddress::Resolve("http://127.0.0.1:8787/tovrel/redpacket/{0}.json");
}

namespace {
// The document names a few addresses and a threshold: anything much larger is not one, and is
// neither downloaded whole nor parsed on the frame thread.
constexpr size_t kMaxConfigBytes = 64 * 1024;
}  // namespace

// Runs until a remote document is accepted, trying again five seconds after each failure. The
// first failure logs in with the local configuration, and a later success picks a new url and logs
// in again. The pattern is taken by value because the routine outlives the call that starts it.
engine::Routine RedPacketManager::LoadRemoteConfig(std::string pattern)
{
    if (isOpenLog) engine::Log::Info("开始Load远端配置");
    bool fellBack = false;
    for (;;) {
        // The version fills {0} in the pattern; in test mode 1.2 would become test/1.2.
        const std::string version = isTestMode ? std::string("test/") + VERSION : VERSION;
        std::string address;
        try {
            address = fmt::format(fmt::runtime(pattern), version);
        } catch (const std::exception&) {
            // The address stays empty, so no request is sent and this round counts as a failed
            // one.
            engine::Log::Error("red packet: the configuration address is malformed: " + pattern);
        }
        if (isOpenLog) engine::Log::Info("加载远端配置地址:" + address);
        engine::HttpResponse response;
        if (!address.empty()) {
            auto request = engine::HttpClient::Get(address, kTimeout, kMaxConfigBytes);
            auto reply = engine::Until([request] { return request->IsDone(); });
            co_await reply;
            response = request->Response();
        }
        if (response.Ok() && !response.body.empty()) {
            // Both members are set together, so the dereferences below find a value whenever this
            // round's document was accepted.
            remoteConfig = RemoteConfig::Parse(response.body);
            configLoaded = remoteConfig.has_value();
            if (!configLoaded) engine::Log::Warning("red packet: the remote configuration is unreadable");
        }
        if (configLoaded) {
            if (isOpenLog) engine::Log::Info("远端配置读取成功" + remoteConfig->Json());
            url = PickUrl(remoteConfig->remoteUrl);
            if (getCash) getCash->SetActive(true);
            SendLoginMsg();
            co_return;
        }
        // The flag limits the fallback to one login; without it every failed round would send
        // another.
        if (!fellBack) {
            fellBack = true;
            const RemoteConfig local = localConfig.value_or(RemoteConfig{});
            if (isOpenLog) engine::Log::Info("远端配置读取失败，默认本地配置" + local.Json());
            url = PickUrl(local.remoteUrl);
            if (getCash) getCash->SetActive(true);
            SendLoginMsg();
        }
        auto pause = engine::Seconds(5.0);
        co_await pause;
        if (isOpenLog) engine::Log::Info("继续尝试加载远端配置");
    }
}

}  // namespace tovrel
