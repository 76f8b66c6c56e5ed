#include "config/JsonFields.h"

#include <limits>

namespace TovrelGames::Config {

const nlohmann::json* JsonFields::Find(const nlohmann::json& obj, const char* key)
{
    if (!obj.is_object()) throw JsonFieldError("expected a JSON object around \"" + std::string(key) + "\"");
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return nullptr;
    return &*it;
}

void JsonFields::Fail(const char* key, const char* expected)
{
    throw JsonFieldError("\"" + std::string(key) + "\" must be " + expected);
}

void JsonFields::Read(const nlohmann::json& obj, const char* key, std::string& out)
{
    if (const auto* v = Find(obj, key)) {
        if (!v->is_string()) Fail(key, "a string");
        out = v->get<std::string>();
    }
}

void JsonFields::Read(const nlohmann::json& obj, const char* key, bool& out)
{
    if (const auto* v = Find(obj, key)) {
        if (!v->is_boolean()) Fail(key, "true or false");
        out = v->get<bool>();
    }
}

void JsonFields::Read(const nlohmann::json& obj, const char* key, int32_t& out)
{
    if (const auto* v = Find(obj, key)) {
        if (v->is_number_unsigned()) {
            auto u = v->get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) Fail(key, "a 32-bit integer");
            out = static_cast<int32_t>(u);
        } else if (v->is_number_integer()) {
            auto i = v->get<int64_t>();
            if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
                Fail(key, "a 32-bit integer");
            out = static_cast<int32_t>(i);
        } else {
            Fail(key, "an integer");
        }
    }
}

void JsonFields::Read(const nlohmann::json& obj, const char* key, float& out)
{
    if (const auto* v = Find(obj, key)) {
        if (!v->is_number()) Fail(key, "a number");
        out = v->get<float>();
    }
}

void JsonFields::Read(const nlohmann::json& obj, const char* key, std::vector<std::string>& out)
{
    if (const auto* v = Find(obj, key)) {
        if (!v->is_array()) Fail(key, "an array of strings");
        std::vector<std::string> items;
        for (const auto& item : *v) {
            if (!item.is_string()) Fail(key, "an array of strings");
            items.push_back(item.get<std::string>());
        }
        out = std::move(items);
    }
}

}  // namespace TovrelGames::Config
