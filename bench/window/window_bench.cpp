#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <memory>
#include <string>

#include "bench/support/boards.h"
#include "bench/support/instructions.h"
#include "platform/qt_surface.h"
#include "platform/tile_sheets.h"
#include "window/board_input.h"
#include "window/main_window.h"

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

// The benchmarks' game on a surface of the given ratio, with its first tile held.
struct HeldTile {
    explicit HeldTile(double dpr) : surface(Sheets(dpr), dpr), game(surface, random) {
        game.State.Held = -1;
        game.Lists = {0, 13, 6, 6};
        Deal(game);
        float x = 0, y = 0;
        if (bench::FirstTilePress(game.State, x, y)) BoardPress(game, 1, 0, x, y);
    }
    static const TileSheetImages& Sheets(double dpr) {
        static TileSheetImages sheets;
        for (int t = 0; t < kThemeCount; ++t)
            sheets[static_cast<size_t>(t)] = LoadTileSheet(t, dpr);
        return sheets;
    }

    QtSurface surface;
    Random random{42};
    Game game;
};

// One drag step: the four cells under the tile's last place are repaired, then the tile drawn.
void BM_DragStep(benchmark::State& state) {
    EnsureApplication();
    HeldTile held(static_cast<double>(state.range(0)));
    float x = bench::kDragStartX;
    const LoopInstructions count(state, Label("BM_DragStep", state.range(0)));
    for (auto _ : state) {
        x = bench::NextDragX(x);
        BoardMove(held.game, 1, 0, x, bench::kDragY);
    }
    benchmark::DoNotOptimize(held.game.State.DragX);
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
    auto* board = new BoardWidget(held.game, held.surface, &window);
    board->setGeometry(0, 0, 452, 452);
    window.show();
    QApplication::processEvents();
    float x = bench::kDragStartX;
    const LoopInstructions count(state, Label("BM_PresentDragStep", dpr));
    for (auto _ : state) {
        {
            const NotMeasured drawing(state);
            x = bench::NextDragX(x);
            BoardMove(held.game, 1, 0, x, bench::kDragY);
        }
        board->ShowChanges();
        QCoreApplication::sendPostedEvents(&window, QEvent::UpdateRequest);
    }
    state.SetLabel("dpr " + std::to_string(dpr));
}
BENCHMARK(BM_PresentDragStep);

}  // namespace
}  // namespace tessaly
