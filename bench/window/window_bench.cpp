#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <memory>
#include <string>

#include "bench/support/boards.h"
#include "bench/support/instructions.h"
#include "platform/qt/qt_surface.h"
#include "platform/qt/tile_sheets.h"
#include "play/board_input.h"
#include "play/board_keys.h"
#include "play/play.h"
#include "window/board_view.h"

namespace tessaly {
namespace {

using bench::LoopInstructions;
using bench::NotMeasured;

// Widgets need the application object; it lives for the whole run.
void EnsureApplication() {
    static int argc = 1;
    static char name[] = "window_bench";
    static char* argv[] = {name, nullptr};
    // Never destroyed: torn down among the exit handlers, it would find Qt.s own statics gone.
    static const QApplication* const app = new QApplication(argc, argv);
    (void)app;
}

std::string Label(const char* name, int64_t dpr) {
    return std::string(name) + "/" + std::to_string(dpr);
}

// The benchmarks' sheets for a screen of the given ratio.
const TileSheetImages& Sheets(double dpr) {
    static TileSheetImages sheets;
    for (int t = 0; t < kTileSets; ++t)
        sheets[static_cast<size_t>(t)] = LoadTileSheet(t, dpr);
    return sheets;
}

// The benchmarks' game on a surface of the given ratio, with its first tile held.
struct HeldTile {
    explicit HeldTile(double dpr) : surface(Sheets(dpr), dpr), play(surface, random) {
        play.game.Start({0, 13, 6, 6}, random);
        float x = 0, y = 0;
        if (bench::FirstTilePress(play.game.State, x, y)) BoardPress(play, x, y);
    }

    QtSurface surface;
    Random random{42};
    Play play;
};

// One drag step: the four cells under the tile's last place are repaired, then the tile drawn.
void BM_DragStep(benchmark::State& state) {
    EnsureApplication();
    HeldTile held(static_cast<double>(state.range(0)));
    float x = bench::kDragStartX;
    const LoopInstructions count(state, Label("BM_DragStep", state.range(0)));
    for (auto _ : state) {
        x = bench::NextDragX(x);
        BoardMove(held.play, x, bench::kDragY);
    }
    benchmark::DoNotOptimize(held.play.drag.DragX);
}
BENCHMARK(BM_DragStep)->Arg(1)->Arg(2);

// What showing a drag step costs the widget once the surface has drawn it: the update requests
// for what changed, then the repaint and the flush of the window, as the event loop runs them.
// At the screen's ratio (QT_SCALE_FACTOR=2 makes one of 2).
void BM_PresentDragStep(benchmark::State& state) {
    EnsureApplication();
    QWidget window;
    window.setFixedSize(452, 452);
    const auto dpr = static_cast<int64_t>(window.devicePixelRatio());
    HeldTile held(static_cast<double>(dpr));
    auto* board = new BoardView(held.play, held.surface, &window);
    board->setGeometry(0, 0, 452, 452);
    window.show();
    QApplication::processEvents();
    float x = bench::kDragStartX;
    const LoopInstructions count(state, Label("BM_PresentDragStep", dpr));
    for (auto _ : state) {
        {
            const NotMeasured drawing(state);
            x = bench::NextDragX(x);
            BoardMove(held.play, x, bench::kDragY);
        }
        board->ShowChanges();
        QCoreApplication::sendPostedEvents(&window, QEvent::UpdateRequest);
    }
    state.SetLabel("dpr " + std::to_string(dpr));
}
BENCHMARK(BM_PresentDragStep);

// One step of the keyboard cursor along a row next to the clue column, so that the cell it
// leaves may carry a number: that cell is repaired, then the ring (and the carried tile) drawn.
void CursorStep(benchmark::State& state, bool holding, const char* name) {
    EnsureApplication();
    const double dpr = static_cast<double>(state.range(0));
    QtSurface surface(Sheets(dpr), dpr);
    Random random(42);
    Play p(surface, random);
    p.game.Start({0, 13, 6, 6}, random);
    BoardFocus(p, true);
    BoardKeyPress(p, BoardKey::Space);  // shows the cursor
    for (int i = 0; i < 196 && holding && !p.game.State.Held; ++i) {
        p.cursor.At = {static_cast<int16_t>(i % 14), static_cast<int16_t>(i / 14)};
        BoardKeyPress(p, BoardKey::Space);
    }
    if (holding && !p.game.State.Held) state.SkipWithError("no tile to lift");
    p.cursor.At = {0, static_cast<int16_t>(p.game.State.AreaY1)};
    bool right = true;
    const LoopInstructions count(state, Label(name, state.range(0)));
    for (auto _ : state) {
        if (p.cursor.At.X == 0) right = true;
        if (p.cursor.At.X == 13) right = false;
        BoardKeyPress(p, right ? BoardKey::Right : BoardKey::Left);
    }
    benchmark::DoNotOptimize(p.cursor.At);
}
void BM_CursorStep(benchmark::State& state) {
    CursorStep(state, false, "BM_CursorStep");
}
void BM_CursorStepHoldingATile(benchmark::State& state) {
    CursorStep(state, true, "BM_CursorStepHoldingATile");
}
BENCHMARK(BM_CursorStep)->Arg(1)->Arg(2);
BENCHMARK(BM_CursorStepHoldingATile)->Arg(1)->Arg(2);

}  // namespace
}  // namespace tessaly
