#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
struct HttpResponse;
}

namespace tovrel {

// The outcome of one request: the HTTP status (or -1 for a failure), the body of a status-200
// reply, and the failure text ("" for a plain non-200 status).
struct HTTPResponse {
    int statusCode = 0;
    std::vector<uint8_t> responseBytes;
    bool hasBytes = false;  // responseBytes holds a status-200 body (possibly empty)
    std::string error;
};

// One HTTP exchange over the engine's HTTP client. Start runs the exchange on the calling
// thread (the transport calls it on a thread-pool worker) and delivers the outcome only through
// `callback`, on that same thread; in the browser the outcome comes later, on the page's thread,
// and a request owned by a shared_ptr lives until then.
class HTTPRequest : public std::enable_shared_from_this<HTTPRequest> {
public:
    static constexpr int ERR_EXCEPTION = -1;

    HTTPRequest(std::string url, const std::string& method, int timeout,
                std::function<void(const HTTPResponse&)> callback);

    std::string url;
    std::string method;  // upper-cased
    int timeout = 0;     // milliseconds
    std::function<void(const HTTPResponse&)> callback;
    std::map<std::string, std::string> headers;
    std::vector<uint8_t> postBytes;
    // The largest reply body taken; a larger one fails the request unread. 0: the HTTP client's
    // own limit.
    size_t maxReplyBytes = 0;
    // Called once for a failure (code -1) before the callback; the transport posts its error
    // action from here. Empty for other users of the class.
    std::function<void()> onFailure;

    // Adds or replaces a request header.
    void AddHeader(const std::string& key, const std::string& value) { headers[key] = value; }
    // Runs the exchange and calls back once.
    void Start();

private:
    void Answered(const engine::HttpResponse& response);
    void CallBack(int code, const std::string& text);
    void CallBack(int code, std::vector<uint8_t> bytes);
};

}  // namespace tovrel
