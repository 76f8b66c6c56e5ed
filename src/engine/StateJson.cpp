/*
 * Builds the JSON values and the compact, single-line text that component descriptions are made
 * of.
 */
#include "engine/StateJson.h"

namespace engine {

nlohmann::json ColorJson(Color c)
{
    return nlohmann::json::array({c.r, c.g, c.b, c.a});
}

std::string StateText(const nlohmann::json& state)
{
    return state.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace engine
