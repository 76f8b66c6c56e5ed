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
    bool tooLarge = false;  // the reply passed the request's size limit and was dropped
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

// HTTP/1.1 and HTTPS with the platform's standard TLS checks (the system's certificate authorities,
// chain and host name). Requests run on the thread pool. Every transfer has a connect and a total
// time limit, and a limit on the size of its reply. Redirects are not followed and replies are taken
// as sent (no compression is asked for). Plain http goes through the proxy that http_proxy,
// all_proxy and no_proxy name; https through a proxy fails with an error (see HttpWire.h).
class HttpClient {
public:
    // Limits of a transfer that asks for none (0): time to connect, and the whole exchange.
    static constexpr long DefaultConnectTimeoutMs = 5000;
    static constexpr long DefaultTimeoutMs = 15000;
    // Largest reply accepted by default.
    static constexpr size_t DefaultMaxBodyBytes = 64u << 20;

    // Starts a GET; poll the handle. timeoutMs 0: the default limit.
    static std::shared_ptr<HttpGet> Get(const std::string& url, long timeoutMs = 0,
                                        size_t maxBodyBytes = DefaultMaxBodyBytes);
    // POSTs `body` with `headers`; `completion` runs on a worker thread with the response.
    static void Post(const std::string& url, const std::map<std::string, std::string>& headers, std::string body,
                     long timeoutMs, std::function<void(const HttpResponse&)> completion);
    // One exchange whose response goes to `completion`: on the desktop at once, on the calling
    // thread (a worker's, as for Perform); in the browser, which has no synchronous HTTP, on the
    // page's thread once the fetch ended. timeoutMs 0: the default limit.
    static void Send(const std::string& method, const std::string& url,
                     const std::map<std::string, std::string>& headers, const std::string& body, long timeoutMs,
                     size_t maxBodyBytes, const std::function<void(const HttpResponse&)>& completion);
    // Synchronous exchange, used by the three above and by tools (not in the browser, where it
    // fails at once). timeoutMs 0: the default limit.
    static HttpResponse Perform(const std::string& method, const std::string& url,
                                const std::map<std::string, std::string>& headers, const std::string& body,
                                long timeoutMs, size_t maxBodyBytes = DefaultMaxBodyBytes);

    // Ends every running transfer at once (each fails with "HTTP client shut down") and fails
    // every later one, so that quitting never waits on a stuck peer. Resume undoes it.
    static void Shutdown();
    static void Resume();
    static bool IsShutDown();

    // Replaces the limits used when a transfer asks for none (tests); 0 restores the defaults.
    static void SetDefaultTimeouts(long connectMs, long totalMs);
};

}  // namespace engine
