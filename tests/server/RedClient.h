#pragma once
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace mahjong::testing {

// Sends red-packet requests the way the game does: the JSON text followed by four zero bytes, the
// headers "gamePackage" and "deviceudid", and the content type the game's HTTP client puts on a raw body.
class RedClient {
public:
    static constexpr const char* kPackage = "com.tovrel.mahjong";
    static constexpr const char* kGameContentType = "application/x-www-form-urlencoded";

    explicit RedClient(int port) : http_("127.0.0.1", port)
    {
        http_.set_read_timeout(20, 0);
        http_.set_tcp_nodelay(true);
        http_.set_keep_alive(true);
    }

    // The body as the game frames it.
    static std::string Frame(const nlohmann::json& body) { return body.dump() + std::string(4, '\0'); }

    // One request with a raw body; `udid` null sends no deviceudid header at all.
    httplib::Result Raw(const std::string& route, const std::string& body, const char* udid,
                        const char* contentType = kGameContentType)
    {
        httplib::Headers headers = {{"gamePackage", kPackage}};
        if (udid) headers.emplace("deviceudid", udid);
        return http_.Post(("/" + route).c_str(), headers, body, contentType);
    }

    // One framed request; the parsed reply, or null when the exchange failed or was not a 200.
    nlohmann::json Call(const std::string& route, const nlohmann::json& body, const std::string& udid)
    {
        const auto reply = Raw(route, Frame(body), udid.c_str());
        if (!reply || reply->status != 200) return nullptr;
        return nlohmann::json::parse(reply->body, nullptr, false);
    }

    nlohmann::json Login(const std::string& udid)
    {
        return Call("login",
                    {{"device", "android"},
                     {"deviceidfa", "a1b2c3d4e5f60718"},
                     {"appversion", "1.0.3"},
                     {"deviceudid", udid},
                     {"gamePackage", kPackage},
                     {"realGamePackage", kPackage}},
                    udid);
    }
    nlohmann::json Ask(const std::string& udid) { return Call("look/ad/v2", {{"currentPassedID", -1}}, udid); }
    nlohmann::json Open(const std::string& udid) { return Call("cash/v2", nlohmann::json::object(), udid); }
    nlohmann::json Record(const std::string& udid) { return Call("cash/record/v2", nlohmann::json::object(), udid); }
    // A withdrawal; without an account, one of the device's own (an account belongs to one device).
    nlohmann::json Withdraw(const std::string& udid, double yuan, const std::string& name = "李雷",
                            const std::string& account = "", const std::string& phone = "13800138000")
    {
        const std::string payTo = account.empty() ? udid + "@example.com" : account;
        return Call("cash/trigger/v2",
                    {{"cashNum", yuan}, {"aliPayAccount", payTo}, {"phoneNumber", phone}, {"realName", name}}, udid);
    }

    // One rob request ("rob", "rob/trigger", ...) for player `userId`, with `extra` fields after userID
    // as the game orders them; the parsed reply, or null for anything but a 200.
    nlohmann::json Rob(const std::string& route, const std::string& udid, int64_t userId,
                       const nlohmann::json& extra = nlohmann::json::object())
    {
        nlohmann::ordered_json body{{"userID", userId}};
        for (const auto& [key, value] : extra.items()) body[key] = value;
        const auto reply = Raw(route, body.dump() + std::string(4, '\0'), udid.c_str());
        if (!reply || reply->status != 200) return nullptr;
        return nlohmann::json::parse(reply->body, nullptr, false);
    }

    // The test hook of a server started with --clock.
    bool AdvanceClock(double seconds)
    {
        const auto reply = http_.Post("/test/clock", nlohmann::json{{"advance", seconds}}.dump(), "application/json");
        return reply && reply->status == 200;
    }
    bool SetClock(const std::string& utc)
    {
        const auto reply = http_.Post("/test/clock", nlohmann::json{{"set", utc}}.dump(), "application/json");
        return reply && reply->status == 200;
    }
    int64_t ClockMs()
    {
        const auto reply = http_.Get("/test/clock");
        if (!reply || reply->status != 200) return -1;
        return nlohmann::json::parse(reply->body)["now"].get<int64_t>();
    }

    httplib::Client& Http() { return http_; }

private:
    httplib::Client http_;
};

// Whole fen of a yuan amount as the server sends it.
inline int64_t Fen(const nlohmann::json& yuan)
{
    return static_cast<int64_t>(yuan.get<double>() * 100.0 + (yuan.get<double>() >= 0 ? 0.5 : -0.5));
}

// Moves the clock of servers started with --clock on by `seconds` every `every`, all of them
// together, on a thread of its own, until Stop() or the end of its scope.
class MovingClock {
public:
    MovingClock(int port, double seconds, std::chrono::milliseconds every)
        : MovingClock(std::vector<int>{port}, seconds, every)
    {
    }
    MovingClock(std::vector<int> ports, double seconds, std::chrono::milliseconds every)
        : thread_([this, ports, seconds, every] {
              std::vector<std::unique_ptr<RedClient>> clients;
              for (int port : ports) clients.push_back(std::make_unique<RedClient>(port));
              for (auto& client : clients) client->Http().set_connection_timeout(0, 200'000);
              while (!stop_) {
                  for (auto& client : clients) client->AdvanceClock(seconds);
                  std::this_thread::sleep_for(every);
              }
          })
    {
    }
    ~MovingClock() { Stop(); }
    MovingClock(const MovingClock&) = delete;
    MovingClock& operator=(const MovingClock&) = delete;
    void Stop()
    {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace mahjong::testing
