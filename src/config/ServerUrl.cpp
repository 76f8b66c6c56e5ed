/*
 * Keeps one base address for the whole process, stripped of trailing slashes when set, so "host//"
 * is stored as "host".
 */
#include "config/ServerUrl.h"

namespace TovrelGames::Config {

namespace {
std::string& Url()
{
    static std::string url;
    return url;
}
}  // namespace

const std::string& ServerBaseUrl()
{
    return Url();
}

void SetServerBaseUrl(const std::string& url)
{
    std::string u = url;
    while (!u.empty() && u.back() == '/') u.pop_back();
    Url() = u;
}

}  // namespace TovrelGames::Config
