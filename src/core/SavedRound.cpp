/*
 * Turns a round into one JSON text and back, and computes the fingerprint that ties it to its
 * layout. Encode and Decode must agree on the keys and on the order inside the unnamed arrays
 * (daily, fit, tiles), so a change of format touches both and needs a new Version. Decode checks
 * shape and types, not ranges, and hands out either a whole round or none.
 */
#include "core/SavedRound.h"

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

json Pairs(const std::vector<std::pair<int, int>>& pairs)
{
    // Starting from an explicit array writes an empty history as [] and not as null.
    json out = json::array();
    // Two ints in braces become the array [a, b]; the library would build an object entry only if
    // the first were a string.
    for (const auto& [a, b] : pairs) out.push_back({a, b});
    return out;
}

std::vector<std::pair<int, int>> ReadPairs(const json& in)
{
    std::vector<std::pair<int, int>> pairs;
    for (const json& pair : in) {
        // Uses the JSON library's own exception type, so Decode's handler turns a bad pair into a
        // refusal just like a missing field. A third element is refused too, not ignored.
        if (!pair.is_array() || pair.size() != 2) throw json::type_error::create(302, "a pair of two ids", &pair);
        pairs.emplace_back(pair.at(0).get<int>(), pair.at(1).get<int>());
    }
    return pairs;
}

}  // namespace

uint64_t SavedRound::PrintOf(const board::Layout& layout)
{
    // FNV-1a over the three lists, each value and each list's length mixed in.
    uint64_t hash = 14695981039346656037ull;
    auto mix = [&hash](int64_t value) {
        // Takes the value's eight bytes lowest first by shifting, so the result does not depend on
        // the machine's byte order. Stored prints rely on this: another order or width would make
        // them all mismatch.
        for (int i = 0; i < 8; ++i) {
            hash ^= static_cast<uint64_t>(value >> (8 * i)) & 0xff;
            hash *= 1099511628211ull;
        }
    };
    for (const std::vector<int>* list : {&layout.x, &layout.y, &layout.z}) {
        // The length marks where a list ends. Without it, x {1, 2} with y {3} would hash the same
        // as x {1} with y {2, 3}.
        mix(static_cast<int64_t>(list->size()));
        for (int v : *list) mix(v);
    }
    return hash;
}

std::string SavedRound::Encode() const
{
    json tiles = json::array();
    // Four bare numbers per tile, in the order Decode reads them by index; a tile on the board
    // with face 7, layer 0 and cell 12 becomes [7, 0, 12, 1].
    for (const board::BoardState::Tile& t : board.tiles) tiles.push_back({t.face, t.layer, t.cell, t.onBoard ? 1 : 0});
    json out{
        {"version", Version},
        {"mode", mode},
        {"level", level},
        {"shownLevel", shownLevel},
        {"levelForView", levelForView},
        {"selectedLevel", selectedLevel},
        {"fakerLevel", fakerLevel},
        {"daily", {dailyYear, dailyDay, indexDaily}},
        {"layout", std::to_string(layoutPrint)},
        {"tileSet", tileSet},
        {"time", time},
        {"bonus", bonus},
        {"stars", stars},
        {"hint", curShowHint},
        {"fit", {boardScale, rootX, rootY}},
        {"tiles", tiles},
        {"layers", board.cardPerLayer},
        {"placed", board.placed},
        {"matches", Pairs(board.matches)},
        {"undone", Pairs(board.undone)},
    };
    return out.dump();
}

std::optional<SavedRound> SavedRound::Decode(const std::string& text, std::string* why)
{
    // The false turns exceptions off: broken text gives a discarded value, tested below, because
    // this call stands outside the try block.
    json in = json::parse(text, nullptr, false);
    auto refuse = [why](const std::string& reason) -> std::optional<SavedRound> {
        if (why) *why = reason;
        return std::nullopt;
    };
    if (in.is_discarded() || !in.is_object()) return refuse("not a JSON object");
    // The version is settled before the fields, so a text of another version is refused by its
    // number and not by whichever field it lacks. `contains` must come first, since [] on a
    // non-const object would insert a null entry.
    if (!in.contains("version") || !in["version"].is_number_integer() || in["version"].get<int>() != Version)
        return refuse("version " + (in.contains("version") ? in["version"].dump() : std::string("missing")) +
                      ", this game reads " + std::to_string(Version));
    try {
        SavedRound round;
        round.mode = in.at("mode").get<int>();
        round.level = in.at("level").get<int>();
        round.shownLevel = in.at("shownLevel").get<int>();
        round.levelForView = in.at("levelForView").get<int>();
        round.selectedLevel = in.at("selectedLevel").get<int>();
        round.fakerLevel = in.at("fakerLevel").get<int>();
        // `at` throws on a missing key or a short array, which the handler below catches; [] on a
        // const value has no such check.
        const json& daily = in.at("daily");
        round.dailyYear = daily.at(0).get<int>();
        round.dailyDay = daily.at(1).get<int>();
        round.indexDaily = daily.at(2).get<int>();
        // The fingerprint is stored as decimal text because it uses all 64 bits, more than a
        // reader that keeps numbers as doubles can hold exactly. Text that is not a number makes
        // stoull throw into the same handler.
        round.layoutPrint = std::stoull(in.at("layout").get<std::string>());
        round.tileSet = in.at("tileSet").get<int>();
        round.time = in.at("time").get<int>();
        round.bonus = in.at("bonus").get<int>();
        round.stars = in.at("stars").get<std::array<bool, 3>>();
        round.curShowHint = in.at("hint").get<int>();
        const json& fit = in.at("fit");
        round.boardScale = fit.at(0).get<float>();
        round.rootX = fit.at(1).get<float>();
        round.rootY = fit.at(2).get<float>();
        for (const json& t : in.at("tiles")) {
            if (!t.is_array() || t.size() != 4) return refuse("a tile is not [face, layer, cell, on board]");
            round.board.tiles.push_back({.face = t.at(0).get<int>(),
                                         .layer = t.at(1).get<int>(),
                                         .cell = t.at(2).get<int>(),
                                         .onBoard = t.at(3).get<int>() != 0});
        }
        round.board.cardPerLayer = in.at("layers").get<std::vector<std::vector<int>>>();
        round.board.placed = in.at("placed").get<std::vector<int>>();
        round.board.matches = ReadPairs(in.at("matches"));
        round.board.undone = ReadPairs(in.at("undone"));
        return round;
    } catch (const std::exception& e) {
        // Catching std::exception covers both the JSON library's errors and those of stoull. The
        // partly filled round is discarded.
        return refuse(std::string("a field is missing or of the wrong kind: ") + e.what());
    }
}
