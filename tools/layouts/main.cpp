// Writes the campaign's 600 layouts and the four daily packs of 40 into the assets folder. The
// output is data kept in the repository; run this by hand after changing a shape or the plan.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "BoardDrawer.h"
#include "ClearCheck.h"
#include "core/board/BoardFit.h"
#include "core/board/LayoutCheck.h"

namespace fs = std::filesystem;
using namespace layouts;

namespace {

using G = board::BoardGeometry;

constexpr unsigned Seed = 20240611;
constexpr int CampaignLevels = 600, LevelsPerWorld = 60, DailyPacks = 4, DailiesPerPack = 40;
constexpr int TopRow = 3;  // the highest row a board starts on keeps the board root at its default height

// What one level should be: about `target` tiles, never outside low..high, on at most `maxLayers` layers.
struct Plan {
    int target, low, high;
    int maxLayers;
    bool simple;
};

// A plan whose count may miss the target by a tenth, within the largest board the scale table fits.
Plan Around(int target, int maxLayers)
{
    const int slack = std::max(2, target / 10);
    return {.target = target,
            .low = target - slack,
            .high = std::min(144, target + slack),
            .maxLayers = maxLayers,
            .simple = false};
}

// The shapes a first board is drawn from: plain figures that read at twenty tiles.
const std::set<std::string> SimpleShapes = {"block", "diamond",   "oval",    "pyramid", "cross", "heart",
                                            "arrow", "hourglass", "hexagon", "bowtie",  "frame", "tree"};

template <class T>
const T& Pick(const std::vector<T>& options, std::mt19937& random)
{
    return options[std::uniform_int_distribution<std::size_t>(0, options.size() - 1)(random)];
}

// Takes one tile that covers nothing so the count is even, on the axis when the shape is mirrored.
bool MakeEven(TileSet& set, bool mirrored)
{
    if (set.tiles.size() % 2 == 0) return true;
    std::optional<std::size_t> chosen;
    for (std::size_t i = 0; i < set.tiles.size(); ++i) {
        const Tile& tile = set.tiles[i];
        if (set.Touches(tile.x, tile.y, tile.z + 1)) continue;
        if (mirrored && tile.x != 9) continue;
        if (!chosen || tile.z > set.tiles[*chosen].z) chosen = i;
    }
    if (!chosen) return false;
    set.tiles.erase(set.tiles.begin() + static_cast<std::ptrdiff_t>(*chosen));
    return true;
}

// Moves the board to start on TopRow, then down until it sits in the middle of the play area.
void Place(TileSet& set)
{
    int top = 1 << 20;
    for (const Tile& tile : set.tiles) top = std::min(top, tile.y);
    set.ShiftRows(TopRow - top);
    const board::Layout layout = set.ToLayout();
    const board::BoardFit fit = board::ComputeFit(layout, G::LayerCount);
    const board::Extent extent = board::ComputeExtent(layout, fit);
    const float middle = (G::AreaTop + G::AreaBottom) / 2, centre = (extent.top + extent.bottom) / 2;
    const int rows = static_cast<int>(std::lround((centre - middle) / (G::HeightPerCard * fit.scale)));
    if (rows > 0) set.ShiftRows(rows);
}

bool Valid(const board::Layout& layout)
{
    return !board::CheckStructure(layout, G::LayerCount) && board::CheckGeometry(layout, G::LayerCount).empty();
}

// The best board of one recipe over the outline sizes: the tile count nearest the target.
std::optional<TileSet> Fit(Recipe recipe, const Plan& plan)
{
    std::optional<TileSet> best;
    int bestMiss = 1 << 20;
    for (double radius = 50; radius <= 400; radius *= 1.03) {
        recipe.radius = radius;
        TileSet set = DrawBoard(recipe);
        const int drawn = static_cast<int>(set.tiles.size());
        if (drawn > plan.target * 3 / 2) break;
        if (drawn < 2 || !MakeEven(set, recipe.shape->mirrored)) continue;
        const int count = static_cast<int>(set.tiles.size());
        const int miss = std::abs(count - plan.target);
        if (miss >= bestMiss || count < plan.low || count > plan.high) continue;
        Place(set);
        if (!Valid(set.ToLayout())) continue;
        best = set;
        bestMiss = miss;
    }
    return best;
}

// A new board for `plan`, unlike every board in `seen` (also mirrored), that can be cleared.
TileSet Generate(const Plan& plan, std::mt19937& random, std::set<std::vector<int>>& seen, std::string& shapeName)
{
    std::vector<const Shape*> shapes;
    for (const Shape& shape : ShapeLibrary()) {
        if (plan.simple && !SimpleShapes.count(shape.name)) continue;
        if (plan.target < 40 && shape.name.rfind("letter", 0) == 0) continue;
        shapes.push_back(&shape);
    }
    const std::vector<Lattice> lattices = {Lattice::Grid, Lattice::Grid, Lattice::Bricks, Lattice::Bricks,
                                           Lattice::Columns};
    const std::vector<Stacking> stackings = {Stacking::Pyramid, Stacking::Ridge, Stacking::Offset, Stacking::Rescale};
    for (int attempt = 0;; ++attempt) {
        Recipe recipe{.shape = Pick(shapes, random),
                      .lattice = Pick(lattices, random),
                      .evenColumns = std::bernoulli_distribution(0.5)(random),
                      .stacking = Pick(stackings, random),
                      .radius = 0,
                      .aspect = std::uniform_real_distribution<double>(0.7, 1.4)(random),
                      .maxLayers = plan.maxLayers};
        auto set = Fit(recipe, plan);
        if (!set) continue;
        const auto key = set->Key(false), flipped = set->Key(true);
        if (seen.count(key) || seen.count(flipped)) continue;
        if (!CanClear(set->ToLayout(), random, 12)) continue;
        seen.insert(key);
        shapeName = recipe.shape->name;
        if (attempt > 2000) std::fprintf(stderr, "plan %d tiles took %d attempts\n", plan.target, attempt);
        return *set;
    }
}

std::string ListText(const std::vector<int>& values)
{
    std::string text = "[";
    for (std::size_t i = 0; i < values.size(); ++i) text += (i ? "," : "") + std::to_string(values[i]);
    return text + "]";
}

// Writes the three lists of one level; the loader strips the brackets, so no final newline.
void Write(const fs::path& folder, const std::string& prefix, int number, const board::Layout& layout)
{
    fs::create_directories(folder);
    const std::pair<const char*, const std::vector<int>*> lists[] = {
        {"x", &layout.x}, {"y", &layout.y}, {"z", &layout.z}};
    for (const auto& [axis, values] : lists) {
        std::ofstream out(folder / (prefix + "_" + std::to_string(number) + "_position_" + axis + ".txt"),
                          std::ios::binary);
        out << ListText(*values);
    }
}

Plan CampaignPlan(int level, std::mt19937& random)
{
    if (level <= 10)
        return {
            .target = 16 + (level - 1) * 8 / 9, .low = 16, .high = 24, .maxLayers = level <= 4 ? 1 : 2, .simple = true};
    const int world = (level - 1) / LevelsPerWorld, step = (level - 1) % LevelsPerWorld;
    static const int layers[][2] = {{2, 2}, {2, 3}, {3, 3}, {3, 3}, {3, 4}, {4, 4}, {4, 4}, {4, 5}, {5, 5}, {5, 5}};
    const int jitter = std::uniform_int_distribution<int>(-2, 2)(random);
    const int target = std::min(144, static_cast<int>(18 + 12.6 * world + 14.0 * step / (LevelsPerWorld - 1)) + jitter);
    const int maxLayers = std::uniform_int_distribution<int>(layers[world][0], layers[world][1])(random);
    return Around(target, maxLayers);
}

struct Range {
    int low = 1 << 20, high = 0;
    void Add(int value)
    {
        low = std::min(low, value);
        high = std::max(high, value);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: mahjong_gen_layouts <assets folder>\n");
        return 2;
    }
    const fs::path assets = argv[1];
    std::mt19937 random(Seed);
    std::set<std::vector<int>> seen;
    std::map<std::string, int> shapesUsed;
    std::string shapeName;

    std::vector<Range> tiles(CampaignLevels / LevelsPerWorld), depth(CampaignLevels / LevelsPerWorld);
    for (int level = 1; level <= CampaignLevels; ++level) {
        const TileSet set = Generate(CampaignPlan(level, random), random, seen, shapeName);
        ++shapesUsed[shapeName];
        const int first = (level - 1) / 10 * 10 + 1;
        Write(assets / "Level" / (std::to_string(first) + "-" + std::to_string(first + 9)), "Level", level,
              set.ToLayout());
        tiles[(level - 1) / LevelsPerWorld].Add(static_cast<int>(set.tiles.size()));
        depth[(level - 1) / LevelsPerWorld].Add(set.TopLayer() + 1);
    }
    for (int pack = 1; pack <= DailyPacks; ++pack)
        for (int number = 1; number <= DailiesPerPack; ++number) {
            const int target = std::uniform_int_distribution<int>(36, 100)(random);
            const Plan plan = Around(target, std::uniform_int_distribution<int>(2, 4)(random));
            const TileSet set = Generate(plan, random, seen, shapeName);
            ++shapesUsed[shapeName];
            const int first = (number - 1) / 10 * 10 + 1;
            Write(assets / "Daily" / ("Daily-Pack" + std::to_string(pack)) /
                      ("Daily" + std::to_string(first) + "-" + std::to_string(first + 9)),
                  "Daily", number, set.ToLayout());
        }

    for (std::size_t world = 0; world < tiles.size(); ++world)
        std::printf("levels %3zu-%3zu: %3d-%3d tiles, %d-%d layers\n", world * LevelsPerWorld + 1,
                    (world + 1) * LevelsPerWorld, tiles[world].low, tiles[world].high, depth[world].low,
                    depth[world].high);
    for (const auto& [name, count] : shapesUsed) std::printf("%s: %d\n", name.c_str(), count);
    return 0;
}
