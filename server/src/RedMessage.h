#pragma once
#include <cstdint>
#include <string>

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace mahjong::server {

// One red-packet request as the game sends it: the JSON object of the record's fields followed by
// four zero bytes, and the headers "gamePackage" and "deviceudid". Decoding checks the shape only;
// error texts name the fault, never the values sent (they may be personal data).
class RedMessage {
public:
    // Longest device id or package name taken from the headers.
    static constexpr size_t kMaxHeaderBytes = 128;
    // Device ids of the house accounts start with this; a request carrying one is refused.
    static constexpr const char* kHousePrefix = "house:";

    std::string deviceUdid;
    std::string gamePackage;
    nlohmann::json body;  // always an object once decoded

    // Decodes `rawBody` (the zero bytes at its end are optional) and the headers of `req`; false with
    // `error` set when the device id is missing, empty or not text (invalid UTF-8, a NUL byte), or
    // the body is not a JSON object or repeats a key in one object.
    static bool Decode(const httplib::Request& req, const std::string& rawBody, RedMessage& out, std::string& error);

    // Reads an optional string field into `out` (left as is when absent); false when it has another
    // type or holds a NUL byte.
    bool String(const char* key, std::string& out, std::string& error) const;

    // Reads an optional integer field; false when it has another type.
    bool Integer(const char* key, int64_t& out, std::string& error) const;

    // Reads an optional number field (integer or not); false when it has another type.
    bool Number(const char* key, double& out, std::string& error) const;
};

}  // namespace mahjong::server
