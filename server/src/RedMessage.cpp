#include "RedMessage.h"

#include <fmt/format.h>

namespace mahjong::server {

bool RedMessage::Decode(const httplib::Request& req, const std::string& rawBody, RedMessage& out, std::string& error)
{
    out.deviceUdid = req.get_header_value("deviceudid");
    out.gamePackage = req.get_header_value("gamePackage");
    if (out.deviceUdid.empty()) {
        error = "the deviceudid header is missing or empty";
        return false;
    }
    if (out.deviceUdid.size() > kMaxHeaderBytes || out.gamePackage.size() > kMaxHeaderBytes) {
        error = fmt::format("the deviceudid and gamePackage headers must be at most {} bytes", kMaxHeaderBytes);
        return false;
    }
    // House accounts are players no device can be.
    if (out.deviceUdid.rfind(kHousePrefix, 0) == 0) {
        error = "this deviceudid is reserved";
        return false;
    }
    // The game ends every body with four zero bytes; JSON text never ends in one, so all trailing zero
    // bytes are framing, and a body sent without them reads the same.
    size_t end = rawBody.size();
    while (end > 0 && rawBody[end - 1] == '\0') --end;
    // Parsed without exceptions: the library's messages quote the input.
    out.body =
        nlohmann::json::parse(rawBody.begin(), rawBody.begin() + static_cast<std::ptrdiff_t>(end), nullptr, false);
    if (out.body.is_discarded() || !out.body.is_object()) {
        error = "the body must be a JSON object (UTF-8), optionally followed by zero bytes";
        return false;
    }
    return true;
}

bool RedMessage::String(const char* key, std::string& out, std::string& error) const
{
    const auto field = body.find(key);
    if (field == body.end()) return true;
    if (!field->is_string()) {
        error = fmt::format("{} must be a string", key);
        return false;
    }
    out = field->get<std::string>();
    return true;
}

bool RedMessage::Integer(const char* key, int64_t& out, std::string& error) const
{
    const auto field = body.find(key);
    if (field == body.end()) return true;
    if (field->is_number_integer() && !(field->is_number_unsigned() && field->get<uint64_t>() > INT64_MAX)) {
        out = field->get<int64_t>();
        return true;
    }
    error = fmt::format("{} must be an integer", key);
    return false;
}

bool RedMessage::Number(const char* key, double& out, std::string& error) const
{
    const auto field = body.find(key);
    if (field == body.end()) return true;
    if (!field->is_number()) {
        error = fmt::format("{} must be a number", key);
        return false;
    }
    out = field->get<double>();
    return true;
}

}  // namespace mahjong::server
