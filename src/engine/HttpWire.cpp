/*
 * Turns a URL, the proxy environment variables and a header map into the text that opens an
 * HTTP/1.1 request; nothing here touches a socket. ParseAddress comes first, because ProxyFor
 * reads the scheme and host it stored, and BuildHead its host header and target. Both lookups
 * return false with a message in `error`, while BuildHead cannot fail and drops bad headers with a
 * warning. No state is kept between calls, and the environment is read anew for each proxy lookup.
 */
#include "engine/HttpWire.h"

#include <arpa/inet.h>
#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/Log.h"

namespace engine::http {

namespace {

bool SameName(const std::string& a, const char* b)
{
    return strcasecmp(a.c_str(), b) == 0;
}

// Header lines are built from caller data; a line break would smuggle in a header or a request.
bool IsSafeHeader(const std::string& name, const std::string& value)
{
    // NUL needs its own search, since the "\r\n" set is a C string and would end at a NUL placed
    // in it.
    auto breaks = [](const std::string& s) {
        return s.find_first_of("\r\n") != std::string::npos || s.find('\0') != std::string::npos;
    };
    return !name.empty() && name.find(':') == std::string::npos && !breaks(name) && !breaks(value);
}

// Splits "host[:port]" or "[v6]:port"; false when the brackets or the port are malformed. `port`
// keeps its value when none is written.
bool SplitHostPort(const std::string& authority, std::string& host, int& port)
{
    // `port` is written only after every port check has passed, but `host` may already be changed
    // when the result is false.
    std::string portText;
    if (!authority.empty() && authority[0] == '[') {
        const size_t close = authority.find(']');
        if (close == std::string::npos || (close + 1 < authority.size() && authority[close + 1] != ':')) return false;
        // Drops the brackets: in "[::1]:8443" `close` is 4, so three characters from index 1 give
        // "::1" and the port text starts at index 6.
        host = authority.substr(1, close - 1);
        if (close + 1 < authority.size()) portText = authority.substr(close + 2);
        if (close + 1 < authority.size() && portText.empty()) return false;
    } else {
        // Cutting at the first colon rejects a bare IPv6 address: "::1" leaves ":1" as the port
        // text, which fails the digit check below.
        const size_t colon = authority.find(':');
        host = authority.substr(0, colon);
        if (colon != std::string::npos) {
            portText = authority.substr(colon + 1);
            if (portText.empty()) return false;
        }
    }
    if (portText.empty()) return !host.empty();
    // Five digits at most keeps std::stoi from overflowing; 99999 still gets through here and is
    // refused by the range check.
    if (portText.size() > 5 || portText.find_first_not_of("0123456789") != std::string::npos) return false;
    const int value = std::stoi(portText);
    if (value < 1 || value > 65535) return false;
    port = value;
    return !host.empty();
}

// An unset variable and an empty one both give "", so ProxyFor's fallbacks pass over either.
std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Whether `host` lies in the block "address/bits" (IPv4 or IPv6).
bool InBlock(const std::string& host, const std::string& block)
{
    // The caller must have found a '/' in `block`. The host is not resolved, so a name such as
    // "localhost" fails inet_pton and lies in no block, as does an address of the other family.
    const size_t slash = block.find('/');
    unsigned char a[16], b[16];
    const int family = block.find(':') != std::string::npos ? AF_INET6 : AF_INET;
    const size_t size = family == AF_INET6 ? 16 : 4;
    if (inet_pton(family, host.c_str(), a) != 1 || inet_pton(family, block.substr(0, slash).c_str(), b) != 1)
        return false;
    const std::string bitsText = block.substr(slash + 1);
    if (bitsText.empty() || bitsText.find_first_not_of("0123456789") != std::string::npos || bitsText.size() > 3)
        return false;
    const size_t bits = std::stoul(bitsText);
    if (bits > size * 8) return false;
    for (size_t i = 0; i < size; ++i) {
        const size_t left = bits > i * 8 ? std::min<size_t>(8, bits - i * 8) : 0;
        const unsigned mask = left == 0 ? 0 : (0xFFu << (8 - left)) & 0xFFu;
        if ((a[i] & mask) != (b[i] & mask)) return false;
    }
    return true;
}

// Whether the no_proxy list `list` (entries split by commas or spaces) covers `host`.
bool Bypassed(const std::string& list, const std::string& host)
{
    size_t at = 0;
    while (at < list.size()) {
        const size_t end = std::min(list.find_first_of(", ", at), list.size());
        std::string entry = list.substr(at, end - at);
        at = end + 1;
        if (entry.empty()) continue;
        if (entry == "*") return true;
        // Without its leading dot, ".example.com" covers example.com itself as well as the names
        // below it.
        if (entry.front() == '.') entry.erase(0, 1);
        // Hosts are stored without brackets, so an entry written "[::1]" has to lose them to
        // compare equal.
        if (entry.size() > 2 && entry.front() == '[' && entry.back() == ']') entry = entry.substr(1, entry.size() - 2);
        if (entry.empty()) continue;
        if (entry.find('/') != std::string::npos) {
            if (InBlock(host, entry)) return true;
            continue;
        }
        if (SameName(host, entry.c_str())) return true;
        // A suffix counts only after a dot. With the entry "example.com" (11 characters),
        // "api.example.com" has its dot at index 3 and matches, while "notexample.com" has a 't'
        // at index 2 and does not.
        if (host.size() > entry.size() && host[host.size() - entry.size() - 1] == '.' &&
            SameName(host.substr(host.size() - entry.size()), entry.c_str()))
            return true;
    }
    return false;
}

}  // namespace

bool ParseAddress(const std::string& url, Address& out, std::string& error)
{
    // Spaces and control bytes never go on a request line.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) {
            error = "malformed URL: it holds a space or a control character";
            return false;
        }
    const size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos) {
        error = "malformed URL \"" + url + "\"";
        return false;
    }
    const std::string scheme = url.substr(0, schemeEnd);
    if (SameName(scheme, "https")) {
        out.tls = true;
    } else if (!SameName(scheme, "http")) {
        error = "unsupported URL scheme \"" + scheme + "\": only http and https are spoken";
        return false;
    }
    const size_t authorityStart = schemeEnd + 3;
    // The authority can end at '?' or '#' as well, as a URL need not have a path.
    const size_t authorityEnd = url.find_first_of("/?#", authorityStart);
    const std::string authority = url.substr(
        authorityStart, authorityEnd == std::string::npos ? std::string::npos : authorityEnd - authorityStart);
    const int defaultPort = out.tls ? 443 : 80;
    // Set before the split, which leaves the port alone when the URL names none.
    out.port = defaultPort;
    if (authority.find('@') != std::string::npos || !SplitHostPort(authority, out.host, out.port)) {
        error = "malformed URL \"" + url + "\": no host, a bad port, or a user name in it";
        return false;
    }
    std::string rest = authorityEnd == std::string::npos ? "" : url.substr(authorityEnd);
    rest = rest.substr(0, rest.find('#'));  // the fragment stays with the client
    out.target = rest.empty() || rest[0] != '/' ? "/" + rest : rest;
    // Puts the brackets back around an IPv6 host, so that its colons can't be taken for the one
    // before the port.
    const std::string bracketed = out.host.find(':') != std::string::npos ? "[" + out.host + "]" : out.host;
    out.hostHeader = out.port == defaultPort ? bracketed : bracketed + ":" + std::to_string(out.port);
    return true;
}

// True with `proxy` empty means a direct connection; false means a proxy was named that can't be
// used. The bypass list is consulted before the proxy's address is parsed, so a bad address does
// no harm to hosts the list covers.
bool ProxyFor(const Address& address, std::optional<Proxy>& proxy, std::string& error)
{
    proxy.reset();
    // Only the lower-case http_proxy counts: HTTP_PROXY can be set by a request in a CGI setting.
    std::string named = address.tls ? Env("https_proxy") : Env("http_proxy");
    if (named.empty() && address.tls) named = Env("HTTPS_PROXY");
    if (named.empty()) named = Env("all_proxy");
    if (named.empty()) named = Env("ALL_PROXY");
    if (named.empty()) return true;
    std::string bypass = Env("no_proxy");
    if (bypass.empty()) bypass = Env("NO_PROXY");
    if (Bypassed(bypass, address.host)) return true;

    // `named` stays whole for the error messages while `rest` is cut down to the authority.
    std::string rest = named;
    const size_t schemeEnd = rest.find("://");
    if (schemeEnd != std::string::npos) {
        if (!SameName(rest.substr(0, schemeEnd), "http")) {
            error = "unsupported proxy \"" + named + "\": only http proxies are spoken";
            return false;
        }
        rest = rest.substr(schemeEnd + 3);
    }
    rest = rest.substr(0, rest.find('/'));
    Proxy found;
    found.port = 1080;
    if (rest.find('@') != std::string::npos) {
        error = "unsupported proxy \"" + named + "\": proxy user names are not supported";
        return false;
    }
    if (!SplitHostPort(rest, found.host, found.port)) {
        error = "malformed proxy address \"" + named + "\"";
        return false;
    }
    proxy = std::move(found);
    return true;
}

// The result ends with the blank line that closes the head; the body itself is not appended.
// `bodySize` is used only if `sendsBody` is set and the caller gave no Content-Length of its own.
std::string BuildHead(const std::string& method, const Address& address,
                      const std::map<std::string, std::string>& headers, bool sendsBody, size_t bodySize, bool viaProxy)
{
    std::vector<std::pair<std::string, std::string>> custom;
    for (const auto& [name, value] : headers) {
        if (!IsSafeHeader(name, value)) {
            Log::Warning("HttpClient: dropped a malformed header \"" + name + "\"");
            continue;
        }
        custom.emplace_back(name, value);
    }
    // Looks at the accepted headers only, so a default is still sent in place of a malformed one
    // that was dropped.
    auto callerHas = [&](const char* name) {
        return std::any_of(custom.begin(), custom.end(), [&](const auto& h) { return SameName(h.first, name); });
    };
    // A proxy needs the absolute URL to know where to forward the request; the server itself gets
    // just the path and query.
    const std::string target = viaProxy ? "http://" + address.hostHeader + address.target : address.target;
    std::string head = method + " " + target + " HTTP/1.1\r\n";
    if (!callerHas("Host")) head += "Host: " + address.hostHeader + "\r\n";
    if (!callerHas("Accept")) head += "Accept: */*\r\n";
    if (viaProxy && !callerHas("Proxy-Connection")) head += "Proxy-Connection: Keep-Alive\r\n";
    // A blank value is not sent, yet callerHas still counts it, so passing "Accept" with ""
    // suppresses the default Accept line altogether.
    for (const auto& [name, value] : custom)
        if (value.find_first_not_of(" \t") != std::string::npos) head += name + ": " + value + "\r\n";
    if (sendsBody) {
        if (!callerHas("Content-Length")) head += "Content-Length: " + std::to_string(bodySize) + "\r\n";
        if (!callerHas("Content-Type")) head += "Content-Type: application/x-www-form-urlencoded\r\n";
    }
    return head + "\r\n";
}

}  // namespace engine::http
