#include <benchmark/benchmark.h>

#include "game/puzzle.h"
#include "save/saved_game.h"

namespace tessaly {
namespace {

SavedGame Dealt8x8() {
    Random random(42);
    BoardState board;
    NewGame(board, {0, 13, 6, 6}, random);
    return SavedGameOf(board, 1440, 960, {0, 13, 6, 6});
}

void BM_FormatSavedGame8x8(benchmark::State& state) {
    const SavedGame game = Dealt8x8();
    Random random(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatSavedGame(game, random));
}
BENCHMARK(BM_FormatSavedGame8x8);

void BM_ParseSavedGame8x8(benchmark::State& state) {
    Random random(1);
    const std::string file = FormatSavedGame(Dealt8x8(), random);
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseSavedGame(file));
}
BENCHMARK(BM_ParseSavedGame8x8);

}  // namespace
}  // namespace tessaly
