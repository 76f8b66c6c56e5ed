#pragma once
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {

// The result of one HTTP exchange. `status` is 0 when no reply arrived (then `error` says why).
struct HttpResponse {
    long status = 0;
    std::string body;
    std::string error;
    bool timedOut = false;
    bool Ok() const { return error.empty() && status >= 200 && status < 300; }
};

// An HTTP GET polled from the main thread: `IsDone()` turns true once the exchange ended.
class HttpGet {
public:
    bool IsDone() const { return done_.load(); }
    const HttpResponse& Response() const { return response_; }  // valid once done
private:
    friend class HttpClient;
    std::atomic<bool> done_{false};
    HttpResponse response_;
};

// HTTP over libcurl with the platform's standard TLS checks. Requests run on the thread pool.
class HttpClient {
public:
    // Starts a GET; poll the handle. timeoutMs 0: no limit on the exchange itself.
    static std::shared_ptr<HttpGet> Get(const std::string& url, long timeoutMs = 0);
    // POSTs `body` with `headers`; `completion` runs on a worker thread with the response.
    static void Post(const std::string& url, const std::map<std::string, std::string>& headers,
                     std::string body, long timeoutMs, std::function<void(const HttpResponse&)> completion);
    // Synchronous exchange, used by the two above and by tools.
    static HttpResponse Perform(const std::string& method, const std::string& url,
                                const std::map<std::string, std::string>& headers, const std::string& body,
                                long timeoutMs);
};

}  // namespace engine
