#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace TovrelGames::BuildTools::Config {

// One language's section of the build configuration: the address pattern of the remote game
// configuration and the analytics key of that market.
struct LocalizedConfig {
    std::string lang;       // "cn" or "en"
    std::string configURL;  // composite format: {0} = app version, {1} = Unix ms
    std::string logo;
    std::string iosLangName;
    std::string applicationName;
    std::string talkingDataKey;

    // Reads the fields present in `obj` (absent keys keep their defaults; wrong types throw).
    static void Read(const nlohmann::json& obj, LocalizedConfig& out);
};

// A key and a value, both text (build tooling lists).
struct KeyValuePair {
    std::string key;
    std::string value;

    static void Read(const nlohmann::json& obj, KeyValuePair& out);
};

}  // namespace TovrelGames::BuildTools::Config
