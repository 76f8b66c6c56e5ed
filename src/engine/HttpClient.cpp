#include "engine/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>

#include "engine/Log.h"
#include "engine/ThreadPool.h"

namespace engine {

namespace {

// How often a running transfer looks at the shut-down flag.
constexpr int PollMs = 50;

std::atomic<bool> shutDown{false};
std::atomic<long> defaultConnectMs{0};
std::atomic<long> defaultTotalMs{0};

struct Body {
    std::string text;
    size_t limit = 0;
    bool tooLarge = false;
};

void InitCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t WriteBody(char* data, size_t size, size_t count, void* user)
{
    auto* body = static_cast<Body*>(user);
    size_t bytes = size * count;
    if (body->text.size() + bytes > body->limit) {
        body->tooLarge = true;
        return 0;  // makes curl stop with a write error
    }
    body->text.append(data, bytes);
    return bytes;
}

// Header lines are built from caller data; a line break would smuggle in a header or a request.
bool IsSafeHeader(const std::string& name, const std::string& value)
{
    auto breaks = [](const std::string& s) { return s.find_first_of("\r\n") != std::string::npos || s.find('\0') != std::string::npos; };
    return !name.empty() && name.find(':') == std::string::npos && !breaks(name) && !breaks(value);
}

// Runs one transfer to its end, looking at the shut-down flag between waits; `cancelled` tells
// that it was cut short by Shutdown.
CURLcode RunTransfer(CURL* curl, bool& cancelled)
{
    CURLM* multi = curl_multi_init();
    if (!multi)
        return curl_easy_perform(curl);
    curl_multi_add_handle(multi, curl);
    CURLcode result = CURLE_OK;
    bool finished = false;
    for (;;) {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left))
            if (message->msg == CURLMSG_DONE) {
                result = message->data.result;
                finished = true;
            }
        if (finished || running == 0)
            break;
        if (shutDown.load()) {
            cancelled = true;
            break;
        }
        curl_multi_poll(multi, nullptr, 0, PollMs, nullptr);
    }
    curl_multi_remove_handle(multi, curl);
    curl_multi_cleanup(multi);
    return result;
}

}  // namespace

void HttpClient::Shutdown()
{
    shutDown.store(true);
}

void HttpClient::Resume()
{
    shutDown.store(false);
}

bool HttpClient::IsShutDown()
{
    return shutDown.load();
}

void HttpClient::SetDefaultTimeouts(long connectMs, long totalMs)
{
    defaultConnectMs.store(connectMs);
    defaultTotalMs.store(totalMs);
}

HttpResponse HttpClient::Perform(const std::string& method, const std::string& url,
                                 const std::map<std::string, std::string>& headers, const std::string& body,
                                 long timeoutMs, size_t maxBodyBytes)
{
    InitCurlOnce();
    HttpResponse response;
    if (shutDown.load()) {
        response.error = "HTTP client shut down";
        return response;
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.error = "cannot create an HTTP request";
        return response;
    }
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Body received;
    received.limit = maxBodyBytes;
    curl_slist* headerList = nullptr;
    bool hasExpect = false;
    for (const auto& [name, value] : headers) {
        if (!IsSafeHeader(name, value)) {
            Log::Warning("HttpClient: dropped a malformed header \"" + name + "\"");
            continue;
        }
        if (curl_strnequal(name.c_str(), "Expect", 7))
            hasExpect = true;
        headerList = curl_slist_append(headerList, (name + ": " + value).c_str());
    }
    // Without this curl waits for a "100 Continue" before sending larger bodies.
    if (!hasExpect)
        headerList = curl_slist_append(headerList, "Expect:");

    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &received);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headerList);
    const long totalMs = timeoutMs > 0 ? timeoutMs : (defaultTotalMs.load() > 0 ? defaultTotalMs.load() : DefaultTimeoutMs);
    const long connectMs = std::min(totalMs, defaultConnectMs.load() > 0 ? defaultConnectMs.load() : DefaultConnectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, totalMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
    // A reply that announces its size is refused before any of it is read.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBodyBytes));
    if (method == "GET") {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    } else if (method == "HEAD") {
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    } else {
        if (method != "POST")
            curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    }

    bool cancelled = false;
    CURLcode code = RunTransfer(curl, cancelled);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    if (cancelled) {
        response.error = "HTTP client shut down";
        received.text.clear();
    } else if (code != CURLE_OK) {
        response.timedOut = code == CURLE_OPERATION_TIMEDOUT;
        response.tooLarge = received.tooLarge || code == CURLE_FILESIZE_EXCEEDED;
        response.error = curl_easy_strerror(code);
        if (response.tooLarge)
            response.error += ": reply larger than " + std::to_string(maxBodyBytes) + " bytes";
        else if (errorBuffer[0])
            response.error += std::string(": ") + errorBuffer;
        if (response.tooLarge)
            received.text.clear();
    }
    response.body = std::move(received.text);
    curl_slist_free_all(headerList);
    curl_easy_cleanup(curl);
    return response;
}

std::shared_ptr<HttpGet> HttpClient::Get(const std::string& url, long timeoutMs, size_t maxBodyBytes)
{
    auto request = std::make_shared<HttpGet>();
    ThreadPool::QueueUserWorkItem([request, url, timeoutMs, maxBodyBytes] {
        try {
            request->response_ = Perform("GET", url, {}, "", timeoutMs, maxBodyBytes);
        } catch (const std::exception& e) {
            request->response_.error = e.what();
        }
        request->done_.store(true);
    });
    return request;
}

void HttpClient::Post(const std::string& url, const std::map<std::string, std::string>& headers, std::string body,
                      long timeoutMs, std::function<void(const HttpResponse&)> completion)
{
    ThreadPool::QueueUserWorkItem(
        [url, headers, body = std::move(body), timeoutMs, completion = std::move(completion)] {
            HttpResponse response = Perform("POST", url, headers, body, timeoutMs);
            if (!completion)
                return;
            try {
                completion(response);
            } catch (const std::exception& e) {
                Log::Exception(std::string("HttpClient: POST completion threw: ") + e.what());
            } catch (...) {
                Log::Exception("HttpClient: POST completion threw an unknown exception");
            }
        });
}

}  // namespace engine
