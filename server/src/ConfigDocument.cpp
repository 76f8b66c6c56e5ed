#include "ConfigDocument.h"

#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include <fmt/format.h>

namespace mahjong::server {

namespace {

// The loader on the game side requires at least one record, picks records by label and draws
// labels by weight; a template that breaks any of that would silently misassign players.
void Check(const nlohmann::ordered_json& document)
{
    if (!document.is_object()) throw std::runtime_error("the document must be a JSON object");
    const auto configs = document.find("configs");
    if (configs == document.end() || !configs->is_array() || configs->empty())
        throw std::runtime_error("\"configs\" must be a non-empty array");
    std::set<std::string> labels;
    long long ratioSum = 0;
    for (size_t i = 0; i < configs->size(); ++i) {
        const auto& record = (*configs)[i];
        if (!record.is_object()) throw std::runtime_error(fmt::format("configs[{}] must be an object", i));
        const auto label = record.find("userLabel");
        if (label == record.end() || !label->is_string() || label->get<std::string>().empty())
            throw std::runtime_error(fmt::format("configs[{}].userLabel must be a non-empty string", i));
        if (!labels.insert(label->get<std::string>()).second)
            throw std::runtime_error(
                fmt::format("configs[{}].userLabel \"{}\" is used twice", i, label->get<std::string>()));
        const auto ratio = record.find("labelRatio");
        if (ratio == record.end() || !ratio->is_number_integer() || ratio->get<long long>() < 0)
            throw std::runtime_error(fmt::format("configs[{}].labelRatio must be a non-negative integer", i));
        ratioSum += ratio->get<long long>();
        // The game reads its withdrawal threshold from here, and so does this server.
        const auto limit = record.find("MaxCashLimit");
        if (limit != record.end() &&
            (!limit->is_number_integer() || limit->get<long long>() < 1 || limit->get<long long>() > 1'000'000))
            throw std::runtime_error(
                fmt::format("configs[{}].MaxCashLimit must be a whole number of yuan, 1 to 1000000", i));
    }
    if (ratioSum != 100)
        throw std::runtime_error(fmt::format("the labelRatio weights add up to {}, not 100", ratioSum));
}

}  // namespace

ConfigDocument ConfigDocument::Load(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(fmt::format("cannot read the configuration template {}", file.string()));
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::ordered_json document = nlohmann::ordered_json::parse(text.str(), nullptr, false);
    if (document.is_discarded())
        throw std::runtime_error(fmt::format("the configuration template {} is not valid JSON", file.string()));
    try {
        return FromJson(std::move(document));
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(fmt::format("the configuration template {} is unusable: {}", file.string(), e.what()));
    }
}

ConfigDocument ConfigDocument::FromJson(nlohmann::ordered_json document)
{
    Check(document);
    return ConfigDocument(std::move(document));
}

void ConfigDocument::FillPlaceholder(nlohmann::ordered_json& node, const std::string& value)
{
    if (node.is_string()) {
        std::string text = node.get<std::string>();
        const std::string placeholder = kServerUrlPlaceholder;
        for (size_t at = text.find(placeholder); at != std::string::npos;
             at = text.find(placeholder, at + value.size()))
            text.replace(at, placeholder.size(), value);
        node = text;
    } else if (node.is_structured()) {
        for (auto& child : node) FillPlaceholder(child, value);
    }
}

int64_t ConfigDocument::CashThresholdFen() const
{
    int64_t lowest = 0;
    for (const auto& record : template_["configs"]) {
        const auto limit = record.find("MaxCashLimit");
        const int64_t yuan = limit == record.end() ? kDefaultCashLimitYuan : limit->get<int64_t>();
        if (lowest == 0 || yuan < lowest) lowest = yuan;
    }
    return lowest * 100;
}

std::string ConfigDocument::Render(const std::string& baseUrl) const
{
    nlohmann::ordered_json document = template_;
    FillPlaceholder(document, baseUrl);
    return document.dump(2);
}

}  // namespace mahjong::server
