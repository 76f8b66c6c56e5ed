#include "RedMessage.h"

#include <set>
#include <vector>

#include <fmt/format.h>

#include "Utf8Text.h"

namespace mahjong::server {

namespace {

// The whole value of a header: the library's own accessor hands it over as C text, cut at a NUL byte.
std::string HeaderValue(const httplib::Request& req, const char* name)
{
    const auto found = req.headers.find(name);
    return found == req.headers.end() ? std::string() : found->second;
}

}  // namespace

bool RedMessage::Decode(const httplib::Request& req, const std::string& rawBody, RedMessage& out, std::string& error)
{
    out.deviceUdid = HeaderValue(req, "deviceudid");
    out.gamePackage = HeaderValue(req, "gamePackage");
    if (out.deviceUdid.empty()) {
        error = "the deviceudid header is missing or empty";
        return false;
    }
    if (out.deviceUdid.size() > kMaxHeaderBytes || out.gamePackage.size() > kMaxHeaderBytes) {
        error = fmt::format("the deviceudid and gamePackage headers must be at most {} bytes", kMaxHeaderBytes);
        return false;
    }
    // The library percent-decodes header values, so any byte can arrive here.
    if (!Utf8Text::IsStorable(out.deviceUdid) || !Utf8Text::IsStorable(out.gamePackage)) {
        error = "the deviceudid and gamePackage headers must be UTF-8 text without NUL bytes";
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
    // Parsed without exceptions: the library's messages quote the input. The library keeps the last
    // of two equal keys; which one the client meant is anyone's guess, so a repeated key is refused.
    std::vector<std::set<std::string>> keys;  // of each object being read
    bool repeated = false;
    const auto noteKeys = [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        if (event == nlohmann::json::parse_event_t::object_start)
            keys.emplace_back();
        else if (event == nlohmann::json::parse_event_t::object_end)
            keys.pop_back();
        else if (event == nlohmann::json::parse_event_t::key && !keys.back().insert(parsed.get<std::string>()).second)
            repeated = true;
        return true;
    };
    out.body =
        nlohmann::json::parse(rawBody.begin(), rawBody.begin() + static_cast<std::ptrdiff_t>(end), noteKeys, false);
    if (out.body.is_discarded() || !out.body.is_object()) {
        error = "the body must be a JSON object (UTF-8), optionally followed by zero bytes";
        return false;
    }
    if (repeated) {
        error = "the body must not repeat a key";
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
    if (!Utf8Text::IsStorable(field->get_ref<const std::string&>())) {
        error = fmt::format("{} must not hold NUL bytes", key);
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
