/*
 * Formats one line per exchange and writes it, like free-form messages, to stderr under a single
 * process-wide lock. Write builds its line before taking the lock, and each line is flushed at
 * once.
 */
#include "RequestLog.h"

#include <chrono>
#include <cstdio>
#include <mutex>

#include <fmt/chrono.h>
#include <fmt/format.h>

namespace mahjong::server {

namespace {

// The local static is created on first use, which the language makes thread-safe.
std::mutex& LogMutex()
{
    static std::mutex mutex;
    return mutex;
}

// UTC time; flooring to milliseconds limits the seconds to three decimals, as in 05.123Z.
std::string Timestamp()
{
    const auto now = std::chrono::system_clock::now();
    return fmt::format("{:%Y-%m-%dT%H:%M:%S}Z", std::chrono::floor<std::chrono::milliseconds>(now));
}

// Control characters in a logged path could forge extra log lines.
std::string Printable(const std::string& text)
{
    std::string out;
    // The unsigned type matters: as signed chars, UTF-8 bytes would be negative and get escaped as
    // control characters.
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7F)
            out += fmt::format("\\x{:02x}", c);
        else
            out += static_cast<char>(c);
    }
    return out;
}

// Streamed bodies (the report routes) leave req.body empty; the declared length stands in for them.
size_t RequestBytes(const httplib::Request& req)
{
    if (!req.body.empty()) return req.body.size();
    const std::string declared = req.get_header_value("Content-Length");
    // Eighteen digits cannot overflow a 64-bit size_t; a missing or malformed length is logged as
    // 0.
    if (declared.empty() || declared.size() > 18) return 0;
    size_t value = 0;
    for (char c : declared) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + static_cast<size_t>(c - '0');
    }
    return value;
}

}  // namespace

std::string RequestLog::Line(const httplib::Request& req, const httplib::Response& res)
{
    return fmt::format("{} {} {} {} in={}B out={}B from {}:{}", Timestamp(), Printable(req.method), Printable(req.path),
                       res.status, RequestBytes(req), res.body.size(), req.remote_addr, req.remote_port);
}

void RequestLog::Write(const httplib::Request& req, const httplib::Response& res)
{
    const std::string line = Line(req, res);
    std::lock_guard lock(LogMutex());
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

void RequestLog::Message(const std::string& text)
{
    std::lock_guard lock(LogMutex());
    std::fprintf(stderr, "%s %s\n", Timestamp().c_str(), text.c_str());
    std::fflush(stderr);
}

}  // namespace mahjong::server
