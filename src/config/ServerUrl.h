#pragma once
#include <string>

namespace TovrelGames::Config {

// The base address (scheme://host:port) that replaces every maker server address the game
// talks to; empty: use the addresses of the build settings. Set once at start (--server).
const std::string& ServerBaseUrl();
void SetServerBaseUrl(const std::string& url);

}  // namespace TovrelGames::Config
