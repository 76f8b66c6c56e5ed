// A red-packet request: the "deviceudid" and "gamePackage" headers (the first two zero-terminated
// parts) and the raw body (the rest), then every field reader on each key of the body.
#include "FuzzTarget.h"
#include "RedMessage.h"

MAHJONG_FUZZ_TARGET(red_message)
{
    const std::string input = fuzzing::Text(data, size);
    const size_t first = input.find('\0');
    if (first == std::string::npos) return;
    const size_t second = input.find('\0', first + 1);
    if (second == std::string::npos) return;
    httplib::Request req;
    req.set_header("deviceudid", input.substr(0, first));
    req.set_header("gamePackage", input.substr(first + 1, second - first - 1));
    mahjong::server::RedMessage message;
    std::string error;
    if (!mahjong::server::RedMessage::Decode(req, input.substr(second + 1), message, error)) {
        FUZZ_CHECK(!error.empty());
        return;
    }
    FUZZ_CHECK(message.body.is_object() && !message.deviceUdid.empty());
    FUZZ_CHECK(message.deviceUdid.size() <= mahjong::server::RedMessage::kMaxHeaderBytes);
    for (const auto& [key, value] : message.body.items()) {
        std::string text;
        int64_t integer = 0;
        double number = 0;
        message.String(key.c_str(), text, error);
        message.Integer(key.c_str(), integer, error);
        message.Number(key.c_str(), number, error);
    }
}
