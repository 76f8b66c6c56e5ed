#pragma once
#include <cstdint>
#include <string>

namespace TovrelGames::Tracking {

// A fire-and-forget report to one of the maker's servers: the payload is framed and posted from
// a worker thread; nobody waits for, reads or retries the answer.
class HttpReport {
public:
    std::string severUrl;
    int32_t timeOut = 5000;  // milliseconds

    // The report body: payload + four zero bytes while that stays under 32768 bytes; otherwise
    // two zero bytes, n + 8 as a 4-byte big-endian number, the payload and two zero bytes.
    static std::string Frame(const std::string& payload);
    // Frames `payload` and queues its POST to `url` on a worker; returns at once. A failure while
    // preparing is a plain log line and the report is lost.
    static void HttpPost(const std::string& url, const std::string& payload, int32_t timeOutMs);
};

}  // namespace TovrelGames::Tracking
