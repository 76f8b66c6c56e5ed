#pragma once
#include <string>

#include <httplib.h>

namespace mahjong::server {

// The one line written to stderr per request: method, path, status, body sizes, remote address.
// Only sizes are logged, never bodies or query strings, which may carry player data.
class RequestLog {
public:
    // The line for one finished exchange, without the trailing newline.
    static std::string Line(const httplib::Request& req, const httplib::Response& res);

    // Writes Line(req, res) to stderr; safe to call from several worker threads.
    static void Write(const httplib::Request& req, const httplib::Response& res);

    // Writes a free-form server message to stderr, under the same lock.
    static void Message(const std::string& text);
};

}  // namespace mahjong::server
