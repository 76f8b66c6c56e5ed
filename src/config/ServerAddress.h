#pragma once
#include <string>

namespace TovrelGames::Config {

// Points the maker's server addresses of the build settings at another server (the --server
// option): the scheme and authority of an address are replaced, its path and query are kept.
class ServerAddress {
public:
    // `url` with its "scheme://host[:port]" replaced by `base` (trailing "/" of base ignored);
    // `url` unchanged when `base` is empty or `url` has no "scheme://" prefix.
    static std::string Rebase(const std::string& url, const std::string& base);
    // Rebase over the application's --server base address.
    static std::string Resolve(const std::string& url);
};

}  // namespace TovrelGames::Config
