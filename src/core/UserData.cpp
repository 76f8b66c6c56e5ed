/*
 * Converts level records to the progress text and back. Format and Fresh build the text group by
 * group; Parse cuts it with Split, first at "+" and then at "-", and reads each number with
 * ParseField. The first bad group ends Parse, so a caller gets the whole list or none of it.
 */
#include "core/UserData.h"

#include <charconv>
#include <string_view>

namespace UserData {

namespace {

constexpr std::string_view Blanks = " \t\r\n\f\v";

// N separators give N + 1 parts, empty ones included: "+1-0-0" cut at "+" gives "" and "1-0-0".
// The parts are views into `text`, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// A signed decimal integer; surrounding white space is allowed, as the stored strings of older
// versions may carry it.
std::optional<int> ParseField(std::string_view part)
{
    size_t first = part.find_first_not_of(Blanks);
    if (first == std::string_view::npos) return std::nullopt;
    part = part.substr(first, part.find_last_not_of(Blanks) - first + 1);
    // std::from_chars takes a leading minus but no plus, so the plus is dropped first; a lone plus
    // leaves nothing to read.
    if (part.front() == '+') part.remove_prefix(1);
    if (part.empty()) return std::nullopt;
    int value = 0;
    auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    // A value beyond int sets `error`, while "12x" reads 12 and stops before the end of the part,
    // so both tests are needed.
    if (error != std::errc() || end != part.data() + part.size()) return std::nullopt;
    return value;
}

}  // namespace

// Level is not written: a record's place in the list becomes its level when Parse reads the text,
// so the list must run in level order from 1.
std::string Format(const std::vector<MapData>& records)
{
    std::string text;
    for (const MapData& record : records)
        text += "+" + std::to_string(record.IsLock ? 0 : 1) + "-" + std::to_string(record.Star) + "-" +
                std::to_string(record.Score);
    return text;
}

std::string Fresh(int maxLevel)
{
    std::string text = "+1-0-0";
    for (int level = 2; level <= maxLevel; ++level) text += "+0-0-0";
    return text;
}

std::optional<std::vector<MapData>> Parse(const std::string& text, std::string* why)
{
    auto fail = [why](std::string reason) -> std::optional<std::vector<MapData>> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    std::vector<std::string_view> groups = Split(text, '+');
    if (groups.size() < 2) return fail("no \"+\" group");
    std::vector<MapData> records;
    records.reserve(groups.size() - 1);
    // Whatever precedes the first "+" is not a group (an empty text in every string we write).
    for (size_t index = 1; index < groups.size(); ++index) {
        int level = static_cast<int>(index);
        std::vector<std::string_view> parts = Split(groups[index], '-');
        // An empty group, as after a trailing "+", still splits into one part and fails here.
        if (parts.size() < 3)
            return fail("group " + std::to_string(level) + " \"" + std::string(groups[index]) +
                        "\" has fewer than three parts");
        std::optional<int> fields[3];
        for (int i = 0; i < 3; ++i) {
            fields[i] = ParseField(parts[i]);
            if (!fields[i])
                return fail("group " + std::to_string(level) + " \"" + std::string(groups[index]) +
                            "\" holds a part that is not an integer");
        }
        records.emplace_back(level, *fields[0], *fields[1], *fields[2]);
    }
    return records;
}

}  // namespace UserData
