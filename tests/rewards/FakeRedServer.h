/*
 * Runs an HTTP server on its own thread and lets a test decide, from the test thread, what it
 * answers and when. A POST passes through three steps: it is recorded, it waits while its route is
 * held, and then its answer is chosen. Configuration and documents are served to GET requests by
 * path. Handlers and test calls share the scripts, holds and recordings under one mutex, and the
 * query methods return copies, so results stay valid while requests keep arriving.
 */
#pragma once
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace rewards_test {

// A red-packet server in the test process on a free loopback port, which can also serve the
// game configuration. Every POST is recorded
// (route, headers, raw body) and answered from the route's script (status and body, first
// first), else from the route's default answer, else 404. A route can be held: its requests
// wait until released.
class FakeRedServer {
public:
    struct Answer {
        int status = 200;
        std::string body;
    };
    struct Request {
        std::string route;
        std::multimap<std::string, std::string> headers;
        std::string body;
    };

    FakeRedServer()
    {
        server_.Post(R"(/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            // The capture drops the leading slash: a POST to /cash/v2 has the route cash/v2, and a
            // base address ending in /local gives local/login.
            const std::string route = req.matches[1];
            {
                // Recording comes before the wait, so a test can count a request that is still
                // being held.
                std::lock_guard lock(mutex_);
                Request r{route, {}, req.body};
                for (const auto& [k, v] : req.headers) r.headers.emplace(k, v);
                requests_.push_back(std::move(r));
            }
            {
                std::unique_lock lock(mutex_);
                // Waiting gives up the mutex, so other requests and Release can proceed. After 10
                // s the request is answered even if its route is still held, which keeps a
                // forgotten hold from blocking a test forever.
                released_.wait_for(lock, std::chrono::seconds(10), [&] { return !held_.count(route); });
            }
            Answer a{404, ""};
            {
                // The answer is picked after the wait, so a Default or Script call made during a
                // hold still decides what the held request gets.
                std::lock_guard lock(mutex_);
                // A scripted answer is used up by one request. With one script entry and a
                // default, the first request gets the script and later ones get the default.
                if (auto& s = script_[route]; !s.empty()) {
                    a = s.front();
                    s.pop_front();
                } else if (auto it = defaults_.find(route); it != defaults_.end()) {
                    a = it->second;
                }
            }
            res.status = a.status;
            res.body = a.body;
        });
        server_.Get(R"(/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            const std::string path = req.matches[1];
            gets_.push_back(path);
            auto doc = documents_.find(path);
            // Any path under config/ gets the same configuration, whatever follows the prefix;
            // other paths must match a document exactly.
            const std::string* body = path.rfind("config/", 0) == 0 ? &config_
                                      : doc != documents_.end()     ? &doc->second
                                                                    : nullptr;
            // An empty body counts as absent, so config/ paths answer 404 until a configuration
            // has been served.
            res.status = body && !body->empty() ? 200 : 404;
            if (body) res.body = *body;
        });
        // Binding happens before the thread starts, so the port is already known when BaseUrl is
        // first called.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~FakeRedServer() { Stop(); }

    // Can be called repeatedly: a test may stop the server early, and the fixture and destructor
    // stop it again. Recorded requests stay readable afterwards.
    void Stop()
    {
        {
            // Holds are dropped first; otherwise handlers waiting on them would delay the join
            // until their 10 s ran out.
            std::lock_guard lock(mutex_);
            held_.clear();
        }
        released_.notify_all();
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    void Default(const std::string& route, std::string body, int status = 200)
    {
        std::lock_guard lock(mutex_);
        defaults_[route] = {status, std::move(body)};
    }
    void Script(const std::string& route, Answer a)
    {
        std::lock_guard lock(mutex_);
        script_[route].push_back(std::move(a));
    }
    void Hold(const std::string& route)
    {
        std::lock_guard lock(mutex_);
        held_[route] = true;
    }
    void Release(const std::string& route)
    {
        {
            std::lock_guard lock(mutex_);
            held_.erase(route);
        }
        // One condition variable serves every route, so all waiters are woken and each checks its
        // own route again.
        released_.notify_all();
    }
    // Serves `document` to GET /config/..., "{{SERVER_URL}}" replaced by this server's address.
    void ServeConfig(std::string document)
    {
        const std::string placeholder = "{{SERVER_URL}}";
        for (size_t at = document.find(placeholder); at != std::string::npos; at = document.find(placeholder, at))
            document.replace(at, placeholder.size(), BaseUrl());
        std::lock_guard lock(mutex_);
        config_ = std::move(document);
    }
    // Serves the reference server's own configuration document (server/data/game_config.json).
    void ServeReferenceConfig()
    {
        // If the file cannot be opened the text stays empty, and config/ requests then get 404.
        std::ifstream in(MAHJONG_SOURCE_DIR "/server/data/game_config.json");
        std::stringstream text;
        text << in.rdbuf();
        ServeConfig(text.str());
    }
    // Serves `body` to GET /`path`.
    void Document(const std::string& path, std::string body)
    {
        std::lock_guard lock(mutex_);
        documents_[path] = std::move(body);
    }
    // The paths of the GET requests so far.
    std::vector<std::string> Gets() const
    {
        std::lock_guard lock(mutex_);
        return gets_;
    }
    std::vector<Request> Requests() const
    {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    // The requests to `route`.
    std::vector<Request> To(const std::string& route) const
    {
        std::vector<Request> out;
        for (auto& r : Requests())
            if (r.route == route) out.push_back(r);
        return out;
    }
    int Count(const std::string& route) const { return static_cast<int>(To(route).size()); }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    std::map<std::string, std::deque<Answer>> script_;
    std::map<std::string, Answer> defaults_;
    // Only the presence of a key matters; the stored value is not read.
    std::map<std::string, bool> held_;
    std::vector<Request> requests_;
    std::string config_;
    std::map<std::string, std::string> documents_;
    std::vector<std::string> gets_;
};

}  // namespace rewards_test
