/*
 * Loads the red-packet configuration from a JSON file, checks it once and renders it per request.
 * Load parses the text and hands it to FromJson, which accepts only a usable document, so Render
 * can work from the template without checking again.
 */
#include "RedConfigDocument.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fmt/format.h>

#include "ConfigDocument.h"

namespace mahjong::server {

RedConfigDocument RedConfigDocument::Load(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(fmt::format("cannot read the red-packet configuration {}", file.string()));
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions switched off, a syntax error comes back as a discarded value, tested next.
    nlohmann::ordered_json document = nlohmann::ordered_json::parse(text.str(), nullptr, false);
    if (document.is_discarded())
        throw std::runtime_error(fmt::format("the red-packet configuration {} is not valid JSON", file.string()));
    // Caught only to add the file name, which FromJson does not know.
    try {
        return FromJson(std::move(document));
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(
            fmt::format("the red-packet configuration {} is unusable: {}", file.string(), e.what()));
    }
}

// The client picks its server at random from remoteUrl; an empty or non-text entry would strand it.
RedConfigDocument RedConfigDocument::FromJson(nlohmann::ordered_json document)
{
    if (!document.is_object()) throw std::runtime_error("the document must be a JSON object");
    const auto urls = document.find("remoteUrl");
    if (urls == document.end() || !urls->is_array() || urls->empty())
        throw std::runtime_error("\"remoteUrl\" must be a non-empty array");
    for (const auto& url : *urls)
        if (!url.is_string() || url.get<std::string>().empty())
            throw std::runtime_error("every \"remoteUrl\" entry must be a non-empty string");
    // Optional, but if present it must be a whole number: 5 passes, while 5.0, "5" and null are
    // refused.
    const auto limit = document.find("getCashLimit");
    if (limit != document.end() && !limit->is_number_integer())
        throw std::runtime_error("\"getCashLimit\" must be an integer");
    return RedConfigDocument(std::move(document));
}

std::string RedConfigDocument::Render(const std::string& baseUrl) const
{
    // Filling works in place, so it is done on a copy; the template keeps its placeholders for the
    // next request, which may use another base address.
    nlohmann::ordered_json document = template_;
    ConfigDocument::FillPlaceholder(document, baseUrl);
    return document.dump(2);
}

}  // namespace mahjong::server
