#pragma once
#include <string>
#include <string_view>

namespace mahjong::server {

// Works out the base address ("http://host:port", or https) a client used to reach the server, so that the
// documents we serve point the game back at the same place. The Host header is outside input: only a
// plain host name, IPv4 address or bracketed IPv6 address with an optional port is taken from it.
class HostAddress {
public:
    // True when `value` is host[:port] as described above (no scheme, path, user info or spaces).
    static bool IsValidHost(std::string_view value);

    // "http://" (or "https://" for a server speaking TLS) + the Host header when it is valid, else
    // the address we listen on.
    static std::string BaseUrl(std::string_view hostHeader, const std::string& bindHost, int port, bool tls = false);

    // The scheme + the listening address; a wildcard bind is reached through loopback.
    static std::string FallbackBaseUrl(const std::string& bindHost, int port, bool tls = false);
};

}  // namespace mahjong::server
