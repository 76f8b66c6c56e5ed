#pragma once
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace services_test {

// A small in-test HTTP server on a free loopback port whose configuration answers are scripted:
// each GET /config/... takes the next scripted answer (status and body), or the default document
// once the script is used up; it can also hold a request until released (a slow server).
class ScriptedServer {
public:
    struct Answer {
        int status;
        std::string body;
    };

    explicit ScriptedServer(std::string defaultBody) : defaultBody_(std::move(defaultBody))
    {
        server_.Get(R"(/config/.*)", [this](const httplib::Request&, httplib::Response& res) {
            ++configRequests_;
            if (hold_) {
                holding_ = true;
                std::unique_lock lock(mutex_);
                released_.wait_for(lock, std::chrono::seconds(10), [this] { return !hold_.load(); });
                holding_ = false;
            }
            Answer a{200, defaultBody_};
            {
                std::lock_guard lock(mutex_);
                if (!script_.empty()) {
                    a = script_.front();
                    script_.pop_front();
                }
            }
            res.status = a.status;
            res.set_content(a.body, "application/json");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ScriptedServer()
    {
        Release();
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }

    void Script(std::deque<Answer> answers)
    {
        std::lock_guard lock(mutex_);
        script_ = std::move(answers);
    }
    // Makes coming requests wait until Release (at most 10 s).
    void Hold() { hold_ = true; }
    void Release()
    {
        hold_ = false;
        released_.notify_all();
    }
    bool Holding() const { return holding_; }
    int ConfigRequests() const { return configRequests_; }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string ConfigUrl() const { return BaseUrl() + "/config/{0}?t={1}"; }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::string defaultBody_;
    std::mutex mutex_;
    std::condition_variable released_;
    std::deque<Answer> script_;
    std::atomic<bool> hold_{false};
    std::atomic<bool> holding_{false};
    std::atomic<int> configRequests_{0};
};

}  // namespace services_test
