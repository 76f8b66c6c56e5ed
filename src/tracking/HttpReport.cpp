/*
 * Frames a report payload and hands it to the HTTP client without a completion handler.
 */
#include "tracking/HttpReport.h"

#include <exception>

#include "engine/HttpClient.h"
#include "engine/Log.h"

namespace TovrelGames::Tracking {

std::string HttpReport::Frame(const std::string& payload)
{
    const size_t n = payload.size();
    // A payload of 32763 bytes gives 32767 and takes this short form; 32764 takes the long one.
    if (n + 4 < 32768) {
        std::string body = payload;
        body.append(4, '\0');
        return body;
    }
    // The 8 covers 2 + 4 + 2 framing bytes: for n = 32764 the total 32772 is written as 00 00 80
    // 04.
    const uint64_t total = static_cast<uint64_t>(n) + 8;
    std::string body;
    body.reserve(n + 8);
    body.append(2, '\0');
    for (int shift = 24; shift >= 0; shift -= 8) body.push_back(static_cast<char>((total >> shift) & 0xFF));
    body += payload;
    body.append(2, '\0');
    return body;
}

void HttpReport::HttpPost(const std::string& url, const std::string& payload, int32_t timeOutMs)
{
    try {
        if (url.empty()) throw std::runtime_error("no report address");
        engine::HttpClient::Post(url, {}, Frame(payload), timeOutMs, nullptr);
    } catch (const std::exception& e) {
        engine::Log::Info(std::string("report post failed: ") + e.what());
    }
}

}  // namespace TovrelGames::Tracking
