#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace TovrelGames::Config {

// A configuration value of the wrong JSON type; the whole document is then rejected.
class JsonFieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads record fields from a JSON object by field name. An absent key, or a null value, keeps the
// field's default; a value of another type throws JsonFieldError, so a half-understood document is
// never taken for a good one.
class JsonFields {
public:
    static void Read(const nlohmann::json& obj, const char* key, std::string& out);
    static void Read(const nlohmann::json& obj, const char* key, bool& out);
    // 32-bit integers: integral JSON numbers within range only.
    static void Read(const nlohmann::json& obj, const char* key, int32_t& out);
    static void Read(const nlohmann::json& obj, const char* key, float& out);
    static void Read(const nlohmann::json& obj, const char* key, std::vector<std::string>& out);

    // An array of records, each read by `readOne(json, record)`.
    template <class T, class Fn>
    static void ReadArray(const nlohmann::json& obj, const char* key, std::vector<T>& out, Fn readOne)
    {
        const nlohmann::json* value = Find(obj, key);
        if (!value) return;
        if (!value->is_array()) Fail(key, "an array");
        std::vector<T> items;
        for (const auto& item : *value) {
            if (!item.is_object()) Fail(key, "an array of objects");
            T record{};
            readOne(item, record);
            items.push_back(std::move(record));
        }
        out = std::move(items);
    }

    // The value under `key`, or null when absent or JSON null. Throws when `obj` is no object.
    static const nlohmann::json* Find(const nlohmann::json& obj, const char* key);
    [[noreturn]] static void Fail(const char* key, const char* expected);
};

}  // namespace TovrelGames::Config
