#pragma once
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace mahjong::server {

// A remote red-packet configuration document (`remoteUrl`, the red-packet server addresses, and
// `getCashLimit`): read once at start and checked, then served with "{{SERVER_URL}}" replaced by the
// base address the client used, so the game's red-packet client comes back to this server.
class RedConfigDocument {
public:
    // Reads and checks the document; throws std::runtime_error naming the file and the fault.
    static RedConfigDocument Load(const std::filesystem::path& file);

    // Checks a parsed document; throws std::runtime_error describing the first fault found.
    static RedConfigDocument FromJson(nlohmann::ordered_json document);

    // The document as served, with `baseUrl` (no trailing slash) filled in.
    std::string Render(const std::string& baseUrl) const;

private:
    explicit RedConfigDocument(nlohmann::ordered_json document) : template_(std::move(document)) {}

    nlohmann::ordered_json template_;
};

}  // namespace mahjong::server
