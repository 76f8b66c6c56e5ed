#include "core/board/LayoutText.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

namespace board {

namespace {

constexpr const char* Blanks = " \t\r\n\f\v";

std::string_view Trim(std::string_view text)
{
    const auto first = text.find_first_not_of(Blanks);
    // Text of nothing but white space comes back empty, which ParseInt and ParseIntList both turn
    // away.
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(Blanks);
    return text.substr(first, last - first + 1);
}

// A signed decimal integer with optional surrounding white space and one leading sign.
std::optional<int> ParseInt(std::string_view part)
{
    part = Trim(part);
    // std::from_chars accepts a leading minus but no plus, so "+7" is cut to "7" first.
    if (!part.empty() && part.front() == '+') part.remove_prefix(1);
    if (part.empty()) return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    // The end check rejects trailing text such as "12a"; a number too large for int arrives here
    // as an error.
    if (error != std::errc() || end != part.data() + part.size()) return std::nullopt;
    return value;
}

// The level number of a resource: the second "_"-separated field of its file name.
std::optional<int> LevelNumber(const std::string& pathOrName)
{
    const auto slash = pathOrName.find_last_of('/');
    // For "Level/1-10/map_12_position_x" the name is "map_12_position_x", its underscores at 3 and
    // 6 enclose the field "12". Folder parts are cut off first so that an underscore in them
    // cannot count.
    const std::string_view name = std::string_view(pathOrName).substr(slash == std::string::npos ? 0 : slash + 1);
    const auto first = name.find('_');
    if (first == std::string_view::npos) return std::nullopt;
    const auto second = name.find('_', first + 1);
    const auto field =
        name.substr(first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1);
    // The field is the whole number: no white space or sign slack as inside the lists.
    if (field.empty() || field.find_first_of(Blanks) != std::string_view::npos) return std::nullopt;
    return ParseInt(field);
}

}  // namespace

std::vector<int> ParseIntList(const std::string& text)
{
    // A file saved with a final newline must not lose its last value to the bracket stripping.
    const std::string_view body = Trim(text);
    std::vector<int> values;
    if (body.size() < 2) return values;
    const std::string_view inner = body.substr(1, body.size() - 2);
    // Every layout stays loaded for the whole run: room for exactly the values a list can hold,
    // not the slack of growing it one value at a time.
    values.reserve(std::size_t(std::count(inner.begin(), inner.end(), ',')) + 1);
    std::size_t start = 0;
    while (start <= inner.size()) {
        auto comma = inner.find(',', start);
        if (comma == std::string_view::npos) comma = inner.size();
        if (const auto value = ParseInt(inner.substr(start, comma - start))) values.push_back(*value);
        start = comma + 1;
    }
    return values;
}

std::vector<std::string> AppendLayoutFolder(std::vector<std::pair<std::string, std::string>> resources,
                                            LayoutLists& out)
{
    std::vector<std::string> problems;
    struct Entry {
        int number;
        std::string name;
        std::string text;
    };
    std::vector<Entry> entries;
    entries.reserve(resources.size());
    for (auto& [name, text] : resources) {
        const auto number = LevelNumber(name);
        if (!number) {
            // The name is still intact here, as it is moved out only once the resource is
            // accepted.
            problems.push_back("layout resource \"" + name +
                               "\" skipped: its second \"_\" field is not a level number");
            continue;
        }
        entries.push_back({.number = *number, .name = std::move(name), .text = std::move(text)});
    }
    // Numbers are compared as integers, so level 2 comes before level 10. Stability keeps
    // resources with equal numbers in the order they were given.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.number < b.number; });
    for (const Entry& entry : entries) {
        auto values = ParseIntList(entry.text);
        // The whole resource name is searched, and a name with neither mark goes to z. A text
        // without values still adds an empty list, so the levels after it keep their index.
        if (entry.name.find("position_x") != std::string::npos)
            out.x.push_back(std::move(values));
        else if (entry.name.find("position_y") != std::string::npos)
            out.y.push_back(std::move(values));
        else
            out.z.push_back(std::move(values));
    }
    return problems;
}

std::vector<std::string> CampaignFolders(int maxLevel)
{
    std::vector<std::string> folders;
    // A maxLevel of 20 gives "Level/1-10" and "Level/11-20"; 1 or less gives no folder.
    for (int start = 1; start < maxLevel; start += 10)
        folders.push_back("Level/" + std::to_string(start) + "-" + std::to_string(start + 9));
    return folders;
}

std::vector<std::string> DailyFolders()
{
    std::vector<std::string> folders;
    for (int pack = 1; pack <= 4; ++pack)
        for (int start = 1; start <= 31; start += 10)
            folders.push_back("Daily/Daily-Pack" + std::to_string(pack) + "/Daily" + std::to_string(start) + "-" +
                              std::to_string(start + 9));
    return folders;
}

}  // namespace board
