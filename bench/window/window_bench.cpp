#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <memory>

#include "platform/qt_surface.h"
#include "platform/tile_sheets.h"
#include "window/board_input.h"
#include "window/board_keys.h"
#include "window/play.h"

namespace tessaly {
namespace {

// One drag step: the four cells under the tile's last place are repaired, then the tile drawn.
void BM_DragStep(benchmark::State& state) {
    static int argc = 1;
    static char name[] = "window_bench";
    static char* argv[] = {name, nullptr};
    static const auto app = std::make_unique<QGuiApplication>(argc, argv);
    const double dpr = static_cast<double>(state.range(0));
    TileSheetImages sheets;
    for (int t = 0; t < kTileSets; ++t)
        sheets[static_cast<size_t>(t)] = LoadTileSheet(t, dpr);
    QtSurface surface(sheets, dpr);
    Random random(42);
    Play g(surface, random);
    g.game.Start({0, 13, 6, 6}, random);
    // Lift a tile next to the play area's clue column so the repaired cells include numbers.
    for (int i = 0; i < 196 && !g.game.State.Held; ++i) {
        if (g.game.State.Kind(i % 14, i / 14) == CellKind::Tile) {
            BoardPress(g, 1, 0, (i % 14) * 32 + 7.0f, (i / 14) * 32 + 9.0f);
        }
    }
    float x = 60.0f;
    for (auto _ : state) {
        x = x > 380.0f ? 60.0f : x + 1.5f;
        BoardMove(g, 1, 0, x, 100.0f);
    }
    benchmark::DoNotOptimize(g.drag.DragX);
}
BENCHMARK(BM_DragStep)->Arg(1)->Arg(2);

// One step of the keyboard cursor along a row next to the clue column, so that the cell it
// leaves may carry a number: that cell is repaired, then the ring (and the carried tile) drawn.
void CursorStep(benchmark::State& state, bool holding) {
    static int argc = 1;
    static char name[] = "window_bench";
    static char* argv[] = {name, nullptr};
    static const auto app = std::make_unique<QGuiApplication>(argc, argv);
    const double dpr = static_cast<double>(state.range(0));
    TileSheetImages sheets;
    for (int t = 0; t < kTileSets; ++t)
        sheets[static_cast<size_t>(t)] = LoadTileSheet(t, dpr);
    QtSurface surface(sheets, dpr);
    Random random(42);
    Play g(surface, random);
    g.game.Start({0, 13, 6, 6}, random);
    BoardFocus(g, true);
    BoardKeyPress(g, BoardKey::Space);  // shows the cursor
    for (int i = 0; i < 196 && holding && !g.game.State.Held; ++i) {
        g.cursor.At = {static_cast<int16_t>(i % 14), static_cast<int16_t>(i / 14)};
        BoardKeyPress(g, BoardKey::Space);
    }
    if (holding && !g.game.State.Held) state.SkipWithError("no tile to lift");
    g.cursor.At = {0, static_cast<int16_t>(g.game.State.AreaY1)};
    bool right = true;
    for (auto _ : state) {
        if (g.cursor.At.X == 0) right = true;
        if (g.cursor.At.X == 13) right = false;
        BoardKeyPress(g, right ? BoardKey::Right : BoardKey::Left);
    }
    benchmark::DoNotOptimize(g.cursor.At);
}
void BM_CursorStep(benchmark::State& state) {
    CursorStep(state, false);
}
void BM_CursorStepHoldingATile(benchmark::State& state) {
    CursorStep(state, true);
}
BENCHMARK(BM_CursorStep)->Arg(1)->Arg(2);
BENCHMARK(BM_CursorStepHoldingATile)->Arg(1)->Arg(2);

}  // namespace
}  // namespace tessaly
