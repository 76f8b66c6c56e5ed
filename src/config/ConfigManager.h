#pragma once
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "common/GameUtils.h"
#include "common/ServerReply.h"
#include "config/ConfigEvent.h"
#include "config/GameConfigGroup.h"
#include "config/GameConfigHelper.h"
#include "config/ThirdPartyConfigLoader.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "engine/ThreadPool.h"
#include "engine/WallClock.h"

namespace TovrelGames::Config {

// Loads the game configuration of record type T: the remote document at every start, the packed
// copy when that fails, then the remote one again every second until it arrives. Chooses the
// install's record by its stored user label (or a weighted draw) and stores that label. All steps
// run as routines on the host component's frame loop; the fetch itself is polled, never waited on.
template <class T>
class ConfigManager {
public:
    static constexpr const char* kPackedPath = "Configs/GameConfig/GameConfig";
    // Limits of one fetch of the remote document: it is a few kilobytes, so a reply far larger
    // than that is no configuration and is dropped unread; a silent server counts as a failure.
    static inline long fetchTimeoutMs = 5000;
    static constexpr size_t kMaxReplyBytes = serverreply::kMaxBytes;

    // `text` cut to a short prefix for the log, with its full size when it was cut.
    static std::string LogPrefix(const std::string& text) { return serverreply::LogPrefix(text); }

    // Runs on the worker that parses a document (tests look at where parsing happens).
    static inline std::function<void()> onParseForTests;

    // The one loader of this record type, created on first use and kept for the run.
    static ConfigManager& Instance()
    {
        auto& slot = Slot();
        if (!slot) slot.reset(new ConfigManager());
        return *slot;
    }
    // Replaces the loader by a fresh one (tests; stop the host's routines first).
    static void ResetForTests() { Slot().reset(new ConfigManager()); }

    std::shared_ptr<T> config;
    std::optional<GameConfigGroup<T>> _configGroup;
    std::string remoteURL;
    ConfigEvent<std::shared_ptr<T>> OnConfigLoadedEvent;
    ConfigEvent<> onConfigFailedEvent;
    bool configLoaded = false;
    bool remoteLoaded = false;
    ThirdPartyConfigLoader* _configLoader = nullptr;
    engine::Component* host = nullptr;
    ConfigEvent<std::shared_ptr<T>> onRemoteConfigLoadedEvent;

    // Stores the address pattern, loader and host, subscribes the callbacks and starts loading on
    // the host. `remoteURL` is a composite format: {0} = application version, {1} = Unix ms.
    void Init(engine::Component* hostComponent, const std::string& url,
              std::function<void(std::shared_ptr<T>)> onConfigLoaded, std::function<void()> onConfigFailed,
              ThirdPartyConfigLoader* thirdPartyConfigLoader,
              std::function<void(std::shared_ptr<T>)> onRemoteConfigLoaded)
    {
        remoteURL = url;
        _configLoader = thirdPartyConfigLoader;
        host = hostComponent;
        OnConfigLoadedEvent.Add(std::move(onConfigLoaded));
        if (onConfigFailed) onConfigFailedEvent.Add(std::move(onConfigFailed));
        if (onRemoteConfigLoaded) {
            hasRemoteCallback_ = true;
            onRemoteConfigLoadedEvent.Add(std::move(onRemoteConfigLoaded));
        }
        if (host) host->StartRoutine(StartLoad(), "StartLoad");
    }
    // Init without a remote callback.
    void Init(engine::Component* hostComponent, const std::string& url,
              std::function<void(std::shared_ptr<T>)> onConfigLoaded, std::function<void()> onConfigFailed,
              ThirdPartyConfigLoader* thirdPartyConfigLoader)
    {
        Init(hostComponent, url, std::move(onConfigLoaded), std::move(onConfigFailed), thirdPartyConfigLoader, nullptr);
    }

    // The chosen record, or a fresh record of defaults while none is chosen.
    std::shared_ptr<T> GetConfig() const { return config ? config : std::make_shared<T>(); }

    // The address of one fetch: remoteURL formatted with the version and the time; "" when the
    // pattern is malformed.
    std::string BuildUrl() const
    {
        try {
            return fmt::format(fmt::runtime(remoteURL), engine::Application::version, engine::WallClock::UnixMillis());
        } catch (const std::exception& e) {
            engine::Log::Error("config url pattern is malformed: " + remoteURL + " (" + e.what() + ")");
            return "";
        }
    }

private:
    ConfigManager() = default;
    static std::unique_ptr<ConfigManager>& Slot()
    {
        static std::unique_ptr<ConfigManager> slot;
        return slot;
    }

    engine::Routine StartLoad()
    {
        engine::Log::Info("Start Load Config!");
        while (!configLoaded) {
            engine::Routine pass = loadConfig(true);
            co_await pass;
            if (!configLoaded) {
                auto pause = engine::Seconds(5.0);
                co_await pause;
            }
        }
        engine::Log::Info("Config Loaded!");
        if (OnConfigLoadedEvent.HasSubscribers() && config) OnConfigLoadedEvent.Invoke(config);
        if (hasRemoteCallback_ && remoteLoaded) {
            onRemoteConfigLoadedEvent.Invoke(config);
            GameConfigHelper::SetGameConfig(config);
            co_return;
        }
        if (!hasRemoteCallback_) {
            GameConfigHelper::SetGameConfig(config);
            co_return;
        }
        engine::Log::Info("Start Load Remote Config!");
        for (;;) {
            engine::Routine pass = loadConfig(false);
            co_await pass;
            if (remoteLoaded) break;
            auto pause = engine::Seconds(1.0);
            co_await pause;
        }
        engine::Log::Info("Remote Config Loaded!");
        GameConfigHelper::SetGameConfig(config);
        onRemoteConfigLoadedEvent.Invoke(config);
    }

    engine::Routine loadConfig(bool readLocal)
    {
        engine::Log::Info(std::string("Load Config. ReadLocal=") + (readLocal ? "True" : "False"));
        const std::string url = BuildUrl();
        engine::Log::Info("config url:" + url);
        engine::HttpResponse response;
        if (url.empty()) {
            response.error = "no config url";
        } else {
            auto request = engine::HttpClient::Get(url, fetchTimeoutMs, kMaxReplyBytes);
            auto reply = engine::Until([request] { return request->IsDone(); });
            co_await reply;
            response = request->Response();
        }

        // A transport error, an HTTP error status or an empty body is a failed fetch.
        bool fromRemote = false;
        std::string text;
        if (response.Ok() && !response.body.empty()) {
            fromRemote = true;
            text = response.body;
        } else {
            std::string error =
                response.error.empty() ? "HTTP status " + std::to_string(response.status) : response.error;
            if (response.error.empty() && response.Ok()) error = "empty reply";
            engine::Log::Info("error:" + error);
            engine::Log::Info("text:" + LogPrefix(response.body));
            engine::Log::Error(error + ", readLocal:" + (readLocal ? "True" : "False"));
            if (readLocal) text = ReadPacked(error);
        }
        engine::Log::Info(LogPrefix(text));
        {
            engine::Routine parse = ParseConfig(text);
            co_await parse;
        }

        if (!text.empty()) {
            if (parseOk_) {
                configLoaded = true;
                if (fromRemote) remoteLoaded = true;
            } else if (fromRemote && readLocal) {
                // A remote reply that is no configuration counts as a failed fetch: fall back to
                // the packed copy, and keep asking for the remote one.
                engine::Log::Error("remote config does not parse; falling back to the packed copy");
                const std::string packed = ReadPacked("remote config does not parse");
                if (!packed.empty()) {
                    engine::Routine parse = ParseConfig(packed);
                    co_await parse;
                    configLoaded = parseOk_;
                }
            } else if (!fromRemote) {
                configLoaded = false;  // a packed copy that does not parse: retried like a missing one
            }
        }
    }

    // The packed copy's text, or "" (logged, failure fired) when it is missing or empty.
    std::string ReadPacked(const std::string& error)
    {
        auto packed = engine::Resources::LoadText(kPackedPath);
        if (packed && !packed->empty()) {
            engine::Log::Info("use local gameconfig!");
            return *packed;
        }
        engine::Log::Error("load config fail!" + error);
        configLoaded = false;
        onConfigFailedEvent.Invoke();
        return "";
    }

    engine::Routine ParseConfig(std::string text)
    {
        parseOk_ = false;
        if (text.empty()) co_return;
        // A large document takes a while to parse: it is parsed on a worker while frames go on.
        struct Parsed {
            std::atomic<bool> done{false};
            bool ok = false;
            GameConfigGroup<T> group;
            std::string error;
        };
        auto parsed = std::make_shared<Parsed>();
        engine::ThreadPool::QueueUserWorkItem([parsed, text] {
            try {
                if (onParseForTests) onParseForTests();
                parsed->ok = GameConfigGroup<T>::Parse(text, parsed->group, parsed->error);
            } catch (const std::exception& e) {
                parsed->error = e.what();
            }
            parsed->done.store(true);
            engine::Engine::Wake();  // the routine that waits for it may be resting
        });
        {
            auto ready = engine::Until([parsed] { return parsed->done.load(); });
            co_await ready;
        }
        std::string error = parsed->error;
        if (!parsed->ok) {
            engine::Log::Error("config does not parse: " + LogPrefix(error));
            onConfigFailedEvent.Invoke();
            co_return;
        }
        _configGroup = std::move(parsed->group);
        if (_configLoader && _configGroup->enableConfigLoader) {
            engine::Log::Info("Start load config from thirdparty config loader!");
            engine::Routine secondSource = _configLoader->loadConfig(text, _configGroup->configLoaderTimeout);
            co_await secondSource;
            const std::string other = _configLoader->getConfig();
            engine::Log::Info("Config load from thirdparty config loader:" + LogPrefix(other));
            GameConfigGroup<T> second;
            if (GameConfigGroup<T>::Parse(other, second, error))
                _configGroup = std::move(second);
            else
                engine::Log::Error("thirdparty config does not parse: " + error);
        }
        const std::string stored = Utils::GameUtils::GetUserLabel();
        engine::Log::Info("UserLabel:" + stored);
        config = _configGroup->GetConfigByLabel(stored);
        const std::string chosen = config->getUserLabel();
        engine::Preferences::SetString("userLabel", chosen);
        engine::Log::Info("UserLabel:" + chosen);
        parseOk_ = true;
    }

    bool hasRemoteCallback_ = false;
    bool parseOk_ = false;
};

}  // namespace TovrelGames::Config
