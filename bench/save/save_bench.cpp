/*
 * Times a dealt 8 x 8 game being formatted as save text, parsed back, and taken through real files
 * by a save followed by a restore. The same seeded deal feeds each benchmark, so their times
 * concern the same board. Dealing and other setup stay outside the timed loops.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <sstream>

#include "game/puzzle.h"
#include "save/save_file.h"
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

// The whole close and start on a real folder: the write with its fsyncs and rename, and the
// read with the look for files to keep aside.
void BM_SaveAndRestoreThroughTheFile(benchmark::State& state) {
    // mkdtemp overwrites the six X characters in place, so the string must be writable and
    // afterwards holds the folder's real name.
    std::string folder = (std::filesystem::temp_directory_path() / "tessaly-bench-XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    SavePaths paths = ChooseSavePaths(folder, {});
    const SavedGame game = Dealt8x8();
    Random random(1);
    std::ostringstream log;
    for (auto _ : state) {
        benchmark::DoNotOptimize(SaveGame(game, random, paths));
        benchmark::DoNotOptimize(RestoreGame(paths, log));
    }
    // Deleting after the loop keeps it out of the timing; the early return above has no folder to
    // remove.
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveAndRestoreThroughTheFile)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tessaly
