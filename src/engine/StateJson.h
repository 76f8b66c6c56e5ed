#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Math.h"

namespace engine {

// What a component's DescribeJson builds on: the driver's `inspect` reads the text back as JSON
// and shows every component in the same shapes.

// A colour as [r, g, b, a].
nlohmann::json ColorJson(Color c);
// `state` as the text DescribeJson answers; bytes that are not UTF-8 become replacement characters
// instead of failing the whole description.
std::string StateText(const nlohmann::json& state);

}  // namespace engine
