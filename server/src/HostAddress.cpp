/*
 * Builds the scheme, host and port that go into served addresses from a request's Host header,
 * falling back to the listening address when the header does not pass. IsValidHost splits the text
 * into host and port and gives each piece to a small character-level check; no name is looked up
 * and no state is kept. BaseUrl copies an accepted header unchanged, so exactly what the checks
 * let through ends up in the URL.
 */
#include "HostAddress.h"

#include <fmt/format.h>

namespace mahjong::server {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsAlnum(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsHex(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool IsValidPort(std::string_view port)
{
    // Five digits keep the running value at 99999 or less, so the int cannot overflow; 0 and 65536
    // then fail the range test.
    if (port.empty() || port.size() > 5) return false;
    int value = 0;
    for (char c : port) {
        if (!IsDigit(c)) return false;
        value = value * 10 + (c - '0');
    }
    return value >= 1 && value <= 65535;
}

// DNS names and dotted IPv4 addresses: labels of letters, digits and inner hyphens.
bool IsValidHostName(std::string_view name)
{
    if (name.empty() || name.size() > 253) return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('.', start);
        if (end == std::string_view::npos) end = name.size();
        const std::string_view label = name.substr(start, end - start);
        if (label.empty() || label.size() > 63) return false;
        if (label.front() == '-' || label.back() == '-') return false;
        for (char c : label)
            if (!IsAlnum(c) && c != '-') return false;
        // Stepping past the dot makes "a.b." finish with an empty label at start == size, which
        // the loop still visits and rejects. Without a trailing dot, start lands beyond size and
        // the loop ends.
        start = end + 1;
    }
    return true;
}

bool IsValidIpv6Literal(std::string_view inner)
{
    if (inner.size() < 2 || inner.size() > 45) return false;
    for (char c : inner)
        if (!IsHex(c) && c != ':' && c != '.') return false;
    return inner.find(':') != std::string_view::npos;
}

}  // namespace

bool HostAddress::IsValidHost(std::string_view value)
{
    std::string_view host = value;
    std::string_view port;
    if (!value.empty() && value.front() == '[') {
        const size_t close = value.find(']');
        if (close == std::string_view::npos) return false;
        if (!IsValidIpv6Literal(value.substr(1, close - 1))) return false;
        const std::string_view rest = value.substr(close + 1);
        if (rest.empty()) return true;
        return rest.front() == ':' && IsValidPort(rest.substr(1));
    }
    // Outside brackets the first colon starts the port, so a bare "::1" gives an empty host and
    // the port ":1" and is refused.
    const size_t colon = value.find(':');
    if (colon != std::string_view::npos) {
        host = value.substr(0, colon);
        port = value.substr(colon + 1);
        if (!IsValidPort(port)) return false;
    }
    return IsValidHostName(host);
}

std::string HostAddress::BaseUrl(std::string_view hostHeader, const std::string& bindHost, int port, bool tls)
{
    if (IsValidHost(hostHeader)) return (tls ? "https://" : "http://") + std::string(hostHeader);
    return FallbackBaseUrl(bindHost, port, tls);
}

std::string HostAddress::FallbackBaseUrl(const std::string& bindHost, int port, bool tls)
{
    std::string host = bindHost;
    if (host.empty() || host == "0.0.0.0")
        host = "127.0.0.1";
    else if (host == "::")
        host = "[::1]";
    else if (host.find(':') != std::string::npos && host.front() != '[')
        host = "[" + host + "]";
    return fmt::format("{}://{}:{}", tls ? "https" : "http", host, port);
}

}  // namespace mahjong::server
