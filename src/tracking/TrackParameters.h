#pragma once
#include <map>
#include <optional>
#include <string>

namespace TovrelGames::Tracking {

// An event's parameters: a string-to-string map, or none.
using TrackParameters = std::optional<std::map<std::string, std::string>>;

}  // namespace TovrelGames::Tracking
