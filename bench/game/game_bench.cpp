#include <benchmark/benchmark.h>

#include "game/board_check.h"
#include "game/puzzle.h"

namespace tessaly {
namespace {

void BM_NewGame(benchmark::State& state) {
    const auto size = static_cast<int16_t>(state.range(0) - 2);
    Random random(42);
    BoardState s;
    for (auto _ : state) {
        NewGame(s, {0, 13, size, size}, random, {});
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_NewGame)->Arg(2)->Arg(8);

void BM_CheckBoardFull8x8(benchmark::State& state) {
    Random random(42);
    BoardState s;
    NewGame(s, {0, 13, 6, 6}, random, {});
    // Put every answer back in place, but one pair swapped, so the check walks the whole board
    // and stays unsolved between rounds.
    for (int y = s.AreaY1; y <= s.AreaY2; ++y) {
        for (int x = s.AreaX1; x <= s.AreaX2; ++x) {
            s.Kind(x, y) = Tile;
            s.Num(x, y) = s.Ans(x, y);
        }
    }
    s.Num(s.AreaX1, s.AreaY1) = static_cast<int16_t>(s.Num(s.AreaX1, s.AreaY1) % 9 + 1);
    for (auto _ : state) {
        CheckBoard(s, {});
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_CheckBoardFull8x8);

void BM_CheckBoardSolved8x8(benchmark::State& state) {
    Random random(42);
    BoardState dealt;
    NewGame(dealt, {0, 13, 6, 6}, random, {});
    for (int y = dealt.AreaY1; y <= dealt.AreaY2; ++y) {
        for (int x = dealt.AreaX1; x <= dealt.AreaX2; ++x) {
            dealt.Kind(x, y) = Tile;
            dealt.Num(x, y) = dealt.Ans(x, y);
        }
    }
    for (auto _ : state) {
        BoardState s = dealt;  // the tidy-up changes the board, so each round starts over
        CheckBoard(s, {});
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_CheckBoardSolved8x8);

}  // namespace
}  // namespace tessaly
