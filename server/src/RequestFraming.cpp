/*
 * Finds where one HTTP request ends by scanning the bytes received so far, without consuming or
 * keeping any of them. Frame locates the head, reads the few headers that affect framing, then
 * follows one of four paths: chunked, declared length, until close, or no body. Nothing is
 * remembered between calls, so after NeedMore the caller passes the same bytes again with more
 * behind them.
 */
#include "RequestFraming.h"

#include <cstdint>
#include <optional>

namespace mahjong::server {

namespace {

using State = RequestFraming::State;
using Result = RequestFraming::Result;

// Longest chunk-size line (size and extensions) taken.
constexpr size_t kMaxChunkLine = 1024;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Folds ASCII letters only, so the outcome does not depend on the locale.
bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Builds a fresh Result, so a refusal carries none of the head's findings, not even headBytes.
Result Refuse(std::string reason)
{
    Result result;
    result.state = State::Refused;
    result.status = 400;
    result.reason = std::move(reason);
    return result;
}

// The methods whose body the HTTP library reads, to the end of the connection when no length is given.
bool CarriesBody(std::string_view method)
{
    for (const char* name : {"POST", "PUT", "PATCH", "DELETE", "PRI"})
        if (method == name) return true;
    return false;
}

// Decodes a chunk-size line's size: hex digits, then optional blanks and extensions after ';'.
std::optional<uint64_t> ChunkSize(std::string_view line)
{
    uint64_t size = 0;
    size_t i = 0;
    for (; i < line.size(); ++i) {
        const char c = line[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        // Fifteen hex digits are 60 bits, so the size cannot overflow; leading zeros count towards
        // the fifteen.
        if (i >= 15) return std::nullopt;
        size = size * 16 + static_cast<uint64_t>(digit);
    }
    // Without this an empty line or ";x" would read as size 0 and end the body.
    if (i == 0) return std::nullopt;
    while (i < line.size() && IsBlank(line[i])) ++i;
    // "1a" and "1a ;x" both give 26, while "1a x" is malformed.
    if (i < line.size() && line[i] != ';') return std::nullopt;
    return size;
}

// Frames a chunked body starting at `at`; `result` carries the head's findings.
Result FrameChunked(std::string_view bytes, size_t at, size_t maxBody, Result result)
{
    // Counts chunk data only, not size lines or line ends, since maxBody limits the decoded body.
    uint64_t decoded = 0;
    for (;;) {
        const size_t lineEnd = bytes.find("\r\n", at);
        // An unfinished size line is waited for only up to kMaxChunkLine bytes, so a line that
        // never ends cannot grow without limit.
        if (lineEnd == std::string_view::npos) {
            if (bytes.size() - at > kMaxChunkLine) return Refuse("chunk size line too long");
            return result;
        }
        if (lineEnd - at > kMaxChunkLine) return Refuse("chunk size line too long");
        const auto size = ChunkSize(bytes.substr(at, lineEnd - at));
        if (!size) return Refuse("malformed chunk size");
        at = lineEnd + 2;
        if (*size == 0) {
            // The last chunk; the body ends with an empty line (trailer fields are not taken).
            if (bytes.size() < at + 2) return result;
            if (bytes.substr(at, 2) != "\r\n") return Refuse("chunked body must end with an empty line");
            result.state = State::Complete;
            result.end = at + 2;
            return result;
        }
        // Measures the data that has arrived, not the size announced. With maxBody 100, a chunk
        // announcing 500 stays NeedMore at 40 bytes received and becomes TooLarge at 101.
        const uint64_t available = std::min<uint64_t>(*size, bytes.size() - at);
        if (decoded + available > maxBody) {
            result.state = State::TooLarge;
            return result;
        }
        if (available < *size) return result;
        decoded += *size;
        at += static_cast<size_t>(*size);
        // The CRLF after the data may not have arrived yet; comparing too early would refuse a
        // valid chunk.
        if (bytes.size() < at + 2) return result;
        if (bytes.substr(at, 2) != "\r\n") return Refuse("chunk data must end with CRLF");
        at += 2;
    }
}

}  // namespace

RequestFraming::Result RequestFraming::Frame(std::string_view bytes, size_t maxBody)
{
    Result result;
    // The head ends at the first line that is exactly CRLF: every line starts after a '\n'.
    size_t headEnd;
    // A lone CRLF at the start has no '\n' before it, so the search below would miss it; it counts
    // as a complete head of 2 bytes.
    if (bytes.substr(0, 2) == "\r\n") {
        headEnd = 2;
    } else {
        const size_t found = bytes.find("\n\r\n");
        // An empty line found beyond the limit also ends in TooLarge, because the bytes then
        // necessarily exceed kMaxHeadBytes.
        if (found == std::string_view::npos || found + 3 > kMaxHeadBytes) {
            if (bytes.size() > kMaxHeadBytes) result.state = State::TooLarge;
            return result;
        }
        headEnd = found + 3;
    }
    result.headBytes = headEnd;

    const std::string_view head = bytes.substr(0, headEnd);
    const size_t requestLineEnd = head.find('\n');
    const std::string_view method = head.substr(0, head.find(' '));
    std::optional<uint64_t> length;
    int codings = 0;
    bool expectSeen = false;
    // The head ends in '\n', so the search for a newline succeeds on every pass.
    for (size_t at = requestLineEnd + 1; at < headEnd;) {
        const size_t newline = head.find('\n', at);
        std::string_view line = head.substr(at, newline - at + 1);
        at = newline + 1;
        // Like the library, a line that does not end in CRLF is no header at all.
        if (line.size() < 2 || line[line.size() - 2] != '\r') continue;
        line.remove_suffix(2);
        if (line.empty()) break;
        while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string_view name = line.substr(0, colon);
        if (name.empty() || name.find_first_of(" \t") != std::string_view::npos) return Refuse("malformed header name");
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && IsBlank(value.front())) value.remove_prefix(1);
        if (value.empty()) continue;
        if (EqualsIgnoringCase(name, "Content-Length")) {
            // Eighteen digits stay below 10^18 and fit in 64 bits. Signs and lists such as "+5" or
            // "5, 5" fail the digit test.
            if (value.size() > 18 || value.find_first_not_of("0123456789") != std::string_view::npos)
                return Refuse("Content-Length must be a decimal number");
            uint64_t parsed = 0;
            for (char c : value) parsed = parsed * 10 + static_cast<uint64_t>(c - '0');
            // Numbers are compared, not text: a repeated "5", or "5" and "05", is accepted.
            if (length && *length != parsed) return Refuse("conflicting Content-Length headers");
            length = parsed;
        } else if (EqualsIgnoringCase(name, "Transfer-Encoding")) {
            // "chunked, chunked" in one header fails the comparison; two separate headers trip the
            // counter.
            if (!EqualsIgnoringCase(value, "chunked") || ++codings > 1)
                return Refuse("the only Transfer-Encoding taken is a single chunked");
        } else if (EqualsIgnoringCase(name, "Expect") && !expectSeen) {
            expectSeen = true;
            result.expectContinue = value == "100-continue";
        }
    }
    if (length && codings > 0) return Refuse("a request may not carry both Content-Length and Transfer-Encoding");

    if (codings > 0) return FrameChunked(bytes, headEnd, maxBody, result);
    if (length) {
        // Decided from the head alone, before any of the body has to arrive.
        if (*length > maxBody) {
            result.state = State::TooLarge;
            return result;
        }
        // Subtracting from the bytes present avoids adding an untrusted length to headEnd. A head
        // of 40 and a length of 5 complete at 45 bytes.
        if (bytes.size() - headEnd < *length) return result;
        result.state = State::Complete;
        result.end = headEnd + static_cast<size_t>(*length);
        return result;
    }
    // The state stays NeedMore however much arrives within the limit; untilClose tells the caller
    // that only the connection's end completes the request.
    if (CarriesBody(method)) {
        result.untilClose = true;
        if (bytes.size() - headEnd > maxBody) result.state = State::TooLarge;
        return result;
    }
    // No body: whatever follows the head belongs to the next request.
    result.state = State::Complete;
    result.end = headEnd;
    return result;
}

}  // namespace mahjong::server
