#pragma once
#include <map>
#include <optional>
#include <string>

// The wire form of the game's HTTP requests, apart from any socket: what an address means, which
// proxy the environment names for it, and the request head the game's peers receive.
namespace engine::http {

// The parts of an http or https address that an exchange needs.
struct Address {
    bool tls = false;
    std::string host;  // without the brackets of an IPv6 literal
    int port = 0;
    std::string target;      // path and query as sent on the request line; the fragment is dropped
    std::string hostHeader;  // host, and the port when it is not the scheme's own
};

// Parses `url`; false with `error` set when it is not an address the client can use: another scheme
// than http or https (any case), no host, a bad port, a user name, or a space or control character.
bool ParseAddress(const std::string& url, Address& out, std::string& error);

// An HTTP proxy, by host (a name or a literal address) and port.
struct Proxy {
    std::string host;
    int port = 0;
};

// The proxy the environment names for `address`: http_proxy for http, https_proxy or HTTPS_PROXY
// for https, then all_proxy or ALL_PROXY; none when no_proxy or NO_PROXY lists the host ("*", a
// name and its subdomains, or an address block such as 10.0.0.0/8). A proxy is written
// [http://]host[:port], port 1080 by default. False with `error` set when the named proxy is one
// the client cannot use (another scheme, a user name); the exchange then fails rather than going
// around it.
bool ProxyFor(const Address& address, std::optional<Proxy>& proxy, std::string& error);

// The request head as the game's peers have always received it: the request line, Host, Accept,
// the caller's headers in map order, then the length and the form content type of a body. A caller
// header replaces the default of its name; one with an empty value removes it and is not sent. A
// header whose name or value holds a line break or a zero byte is dropped (and logged). Through a
// proxy (plain http) the request line holds the whole address and "Proxy-Connection: Keep-Alive"
// follows Accept.
std::string BuildHead(const std::string& method, const Address& address,
                      const std::map<std::string, std::string>& headers, bool sendsBody, size_t bodySize,
                      bool viaProxy);

}  // namespace engine::http
