// Cost of the free-tile update after a match and of a whole bot round, on the 144-tile turtle.
#include <benchmark/benchmark.h>

#include "core/board/AutoPlay.h"
#include "core/board/Board.h"
#include "support/BoardSamples.h"

namespace {

// One free-tile update over a freshly dealt 144-tile board on five layers.
void BM_CheckBlockPerCard144(benchmark::State& state)
{
    board::Board board;
    board.Deal(board::samples::Pyramid144(), 36, 5, board::samples::Seeded(1));
    board.UpdateFree();
    board.PairFaces(board::samples::Seeded(2));
    for (auto _ : state) benchmark::DoNotOptimize(board.UpdateFree());
}
BENCHMARK(BM_CheckBlockPerCard144);

// Dealing and clearing the 144-tile board with the first-pair bot, shuffles included.
void BM_BoardAutoPlay144(benchmark::State& state)
{
    board::Layout layout = board::samples::Pyramid144();
    unsigned seed = 0;
    for (auto _ : state) benchmark::DoNotOptimize(board::AutoPlay(layout, 36, 5, board::samples::Seeded(++seed)));
}
BENCHMARK(BM_BoardAutoPlay144);

}  // namespace
