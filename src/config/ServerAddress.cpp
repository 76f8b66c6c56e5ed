/*
 * Swaps the server part of an address by plain text search, without parsing the rest.
 */
#include "config/ServerAddress.h"

#include "config/ServerUrl.h"

namespace TovrelGames::Config {

std::string ServerAddress::Rebase(const std::string& url, const std::string& base)
{
    std::string prefix = base;
    while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
    if (prefix.empty()) return url;
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos || scheme == 0) return url;
    const size_t authorityEnd = url.find_first_of("/?#", scheme + 3);
    return prefix + (authorityEnd == std::string::npos ? std::string() : url.substr(authorityEnd));
}

std::string ServerAddress::Resolve(const std::string& url)
{
    return Rebase(url, TovrelGames::Config::ServerBaseUrl());
}

}  // namespace TovrelGames::Config
