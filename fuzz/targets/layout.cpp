// Layout folders as the resources give them: zero-separated (file name, text) pairs. Every
// complete layout that passes the structure check is checked for geometry and dealt onto a board.
#include <cstdint>
#include <random>

#include "FuzzTarget.h"
#include "core/board/Board.h"
#include "core/board/BoardFit.h"
#include "core/board/LayoutCheck.h"
#include "core/board/LayoutText.h"

MAHJONG_FUZZ_TARGET(layout)
{
    const auto parts = fuzzing::Parts(data, size);
    std::vector<std::pair<std::string, std::string>> resources;
    // An unpaired last part is dropped: five parts give two pairs, and the fifth is ignored.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) resources.emplace_back(parts[i], parts[i + 1]);
    board::LayoutLists lists;
    board::AppendLayoutFolder(std::move(resources), lists);

    // The three lists can differ in length, so only indices present in all of them form a layout:
    // sizes 3, 2 and 3 give two.
    const size_t complete = std::min({lists.x.size(), lists.y.size(), lists.z.size()});
    constexpr int layers = board::BoardGeometry::LayerCount;
    for (size_t i = 0; i < complete; ++i) {
        const board::Layout layout{.x = lists.x[i], .y = lists.y[i], .z = lists.z[i]};
        // A true result means a structural problem, so such a layout never reaches the geometry
        // check or the deal.
        if (board::CheckStructure(layout, layers)) continue;
        board::CheckGeometry(layout, layers);
        // Seeding from the input size makes a replayed input repeat its deal.
        std::mt19937 engine(static_cast<uint32_t>(size));
        const board::RandomRange random = [&engine](int min, int max) {
            // The upper bound is exclusive, while the distribution's is inclusive: (0, 4) draws 0
            // to 3. An empty range returns min, since the distribution requires its low bound not
            // to exceed its high one.
            return max <= min ? min : std::uniform_int_distribution<int>(min, max - 1)(engine);
        };
        board::Board table;
        if (!table.Deal(layout, 36, layers, random)) continue;
        table.UpdateFree();
        int shown = 0;
        if (const auto hint = table.FindHint(shown)) {
            table.Remove(hint->chosen);
            table.Remove(hint->partner);
            table.PushMatch(hint->chosen, hint->partner);
            table.UpdateFree();
            if (const auto undone = table.PopMatch()) {
                table.PutBack(undone->first);
                table.PutBack(undone->second);
            }
        }
        table.OnCheckLose();
        table.RandomRemainCard(random, layers);
    }
}
