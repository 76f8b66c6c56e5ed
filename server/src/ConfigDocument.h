#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace mahjong::server {

// The game-configuration document: a JSON template read once at start and checked, then rendered for
// each request with the server's own base address put in place of every "{{SERVER_URL}}".
class ConfigDocument {
public:
    // The text replaced by the base address wherever it occurs inside a string value.
    static constexpr const char* kServerUrlPlaceholder = "{{SERVER_URL}}";

    // Reads and checks the template; throws std::runtime_error naming the file and the fault.
    static ConfigDocument Load(const std::filesystem::path& file);

    // Checks a parsed template; throws std::runtime_error describing the first fault found.
    static ConfigDocument FromJson(nlohmann::ordered_json document);

    // The document as served, with `baseUrl` (no trailing slash) filled in.
    std::string Render(const std::string& baseUrl) const;

    // What the game takes for its withdrawal threshold when a record has no MaxCashLimit.
    static constexpr int64_t kDefaultCashLimitYuan = 30;

    // The withdrawal threshold the served document gives the game, in fen: the lowest MaxCashLimit of
    // its records (the server cannot tell a player's label, and no label's player may be refused a
    // withdrawal that its game offers).
    int64_t CashThresholdFen() const;

    // Replaces kServerUrlPlaceholder with `value` in every string inside `node`.
    static void FillPlaceholder(nlohmann::ordered_json& node, const std::string& value);

private:
    explicit ConfigDocument(nlohmann::ordered_json document) : template_(std::move(document)) {}

    nlohmann::ordered_json template_;
};

}  // namespace mahjong::server
