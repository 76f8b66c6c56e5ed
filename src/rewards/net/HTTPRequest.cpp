#include "rewards/net/HTTPRequest.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include <fmt/format.h>

#include "engine/HttpClient.h"
#include "engine/Log.h"

namespace tovrel {

HTTPRequest::HTTPRequest(std::string url_, const std::string& method_, int timeout_,
                         std::function<void(const HTTPResponse&)> callback_)
    : url(std::move(url_)), timeout(timeout_), callback(std::move(callback_))
{
    method = method_;
    // The character is taken as unsigned because toupper is undefined for negative values.
    std::transform(method.begin(), method.end(), method.begin(), [](unsigned char c) { return char(std::toupper(c)); });
}

void HTTPRequest::Start()
{
    try {
        std::map<std::string, std::string> sent = headers;
        // The game's HTTP client adds a form Content-Type and a default Accept of its own unless
        // told otherwise (an empty value); the server gets only the headers the caller set.
        if (!sent.count("Content-Type")) sent["Content-Type"] = "";
        if (!sent.count("Accept")) sent["Accept"] = "";
        const std::string body(postBytes.begin(), postBytes.end());
        const size_t limit = maxReplyBytes != 0 ? maxReplyBytes : engine::HttpClient::DefaultMaxBodyBytes;
        // The request lives until its answer: the completion holds it when a shared_ptr owns it
        // (a request of no shared_ptr is answered before Send returns, off the browser).
        std::shared_ptr<HTTPRequest> owner = weak_from_this().lock();
        engine::HttpClient::Send(method, url, sent, method == "POST" ? body : "", timeout, limit,
                                 [this, owner](const engine::HttpResponse& r) { Answered(r); });
    } catch (const std::exception& e) {
        CallBack(ERR_EXCEPTION, e.what());
    }
}

void HTTPRequest::Answered(const engine::HttpResponse& r)
{
    if (!r.error.empty()) {
        CallBack(ERR_EXCEPTION, r.error);
        return;
    }
    if (r.status != 200) {
        CallBack(static_cast<int>(r.status), std::string());
        return;
    }
    if (method == "HEAD") {
        CallBack(200, std::to_string(r.body.size()));
        return;
    }
    CallBack(200, std::vector<uint8_t>(r.body.begin(), r.body.end()));
}

void HTTPRequest::CallBack(int code, const std::string& text)
{
    engine::Log::Info(fmt::format("Handle Http Callback, code:{0} content:{1}", code, text));
    // onFailure runs before the callback and only for ERR_EXCEPTION, not for an HTTP status such
    // as 404.
    if (code == ERR_EXCEPTION && onFailure) onFailure();
    if (!callback) return;
    HTTPResponse response;
    response.statusCode = code;
    response.error = text;
    callback(response);
}

void HTTPRequest::CallBack(int code, std::vector<uint8_t> bytes)
{
    if (!callback) return;
    HTTPResponse response;
    response.statusCode = code;
    response.responseBytes = std::move(bytes);
    response.hasBytes = true;
    callback(response);
}

}  // namespace tovrel
