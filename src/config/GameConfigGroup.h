#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/JsonFields.h"
#include "engine/Random.h"

namespace TovrelGames::Config {

// The game-configuration document: the alternative records, one per user label, and the
// switches of the optional second-source loader.
template <class T>
class GameConfigGroup {
public:
    std::vector<std::shared_ptr<T>> configs;
    bool enableConfigLoader = false;
    float configLoaderTimeout = 3.0f;

    // Parses a document. False (with `error`) when the text is not JSON, a value has the wrong
    // type, or `configs` is missing or empty: a document without a record is no configuration.
    static bool Parse(const std::string& text, GameConfigGroup& out, std::string& error)
    {
        try {
            auto j = nlohmann::json::parse(text);
            if (!j.is_object()) {
                error = "the document is not a JSON object";
                return false;
            }
            GameConfigGroup group;
            const nlohmann::json* list = JsonFields::Find(j, "configs");
            if (list && !list->is_array()) JsonFields::Fail("configs", "an array of objects");
            if (list) {
                for (const auto& item : *list) {
                    if (!item.is_object()) JsonFields::Fail("configs", "an array of objects");
                    auto record = std::make_shared<T>();
                    record->ReadJson(item);
                    group.configs.push_back(std::move(record));
                }
            }
            JsonFields::Read(j, "enableConfigLoader", group.enableConfigLoader);
            JsonFields::Read(j, "configLoaderTimeout", group.configLoaderTimeout);
            if (group.configs.empty()) {
                error = "the document holds no configuration (\"configs\" is missing or empty)";
                return false;
            }
            out = std::move(group);
            return true;
        } catch (const std::exception& e) {
            error = e.what();
            return false;
        }
    }

    // The record whose label is `label`; otherwise one drawn by weight (0..99 against the running
    // sum of labelRatio); the first record when the ratios sum to no more than the draw.
    std::shared_ptr<T> GetConfigByLabel(const std::string& label) const
    {
        for (const auto& record : configs)
            if (record->getUserLabel() == label) return record;
        if (configs.empty()) return nullptr;
        const int r = engine::Random::Range(0, 100);
        int sum = 0;
        for (const auto& record : configs) {
            sum += record->getLabelRatio();
            if (r < sum) return record;
        }
        return configs.front();
    }
};

}  // namespace TovrelGames::Config
