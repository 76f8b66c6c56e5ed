#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace mahjong::server {

// Where one HTTP/1.1 request ends in the bytes read from a connection, decided before the request is
// parsed and answered, so that no byte of one request is ever read as the start of the next. The head
// ends at its first empty CRLF line; the body is framed by Content-Length or by chunked
// Transfer-Encoding, and a body-carrying method with neither runs to the end of the connection (as
// the HTTP library reads it). Framing that two readers could understand differently is refused: both
// Content-Length and Transfer-Encoding, two different lengths, a length that is not plain digits, a
// coding other than chunked, a header name with blanks, a malformed chunk. The header lines are read
// as the HTTP library reads them (lines not ending in CRLF are skipped), so both agree on the head.
class RequestFraming {
public:
    // Longest head (request line and headers) kept in memory for one request.
    static constexpr size_t kMaxHeadBytes = 64 * 1024;

    enum class State {
        NeedMore,  // the request is not complete yet
        Complete,  // `end` bytes make the whole request
        Refused,   // answer `status` with `reason` and close the connection
        TooLarge,  // the body is longer than allowed (or the head than kMaxHeadBytes)
    };

    struct Result {
        State state = State::NeedMore;
        size_t headBytes = 0;         // length of the head once it is complete, else 0
        size_t end = 0;               // Complete: length of the whole request
        bool untilClose = false;      // the body runs to the end of the connection
        bool expectContinue = false;  // the client waits for "100 Continue" before its body
        int status = 0;
        std::string reason;
    };

    // Frames the request at the start of `bytes`, whose body may hold at most `maxBody` bytes.
    static Result Frame(std::string_view bytes, size_t maxBody);
};

}  // namespace mahjong::server
