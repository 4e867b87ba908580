// The floor (bench/floor/floor.h) through the operations of bench/support/operations.h: drawn
// ("BM_FloorDrawn": the board image only, at the ratio of the argument), presented through the
// painter's high-DPI scale ("BM_FloorPresented") or in device pixels ("BM_FloorDevicePresented"),
// in a widget of the board's size inside a window of the game's, from the mouse event or key that
// makes them to the window's backing store, at the screen's ratio (QT_SCALE_FACTOR); and the
// repaints of bench/view: the whole board of a known deal or of a new one, a solved board, one
// cell.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/floor/floor.h"
#include "bench/support/boards.h"
#include "bench/support/instructions.h"
#include "bench/support/operations.h"
#include "game/puzzle.h"

namespace tessaly {
namespace {

using bench::LoopInstructions;
using floorbench::Floor;
using floorbench::Presenting;

// Widgets need the application object; it lives for the whole run.
void EnsureApplication() {
    static int argc = 1;
    static char name[] = "floor_bench";
    static char* argv[] = {name, nullptr};
    // Never destroyed: torn down among the exit handlers, it would find Qt's own statics gone.
    static const QApplication* const app = new QApplication(argc, argv);
    (void)app;
}

// A ratio as the labels write it: 1, 1.25, 1.5, 2, 3.
std::string RatioLabel(double ratio) {
    char text[16];
    std::snprintf(text, sizeof text, "%g", ratio);
    return text;
}

double ScreenRatio() {
    QWidget probe;
    return probe.devicePixelRatioF();
}

Settings LargestLists() {
    return {bench::kLargestLists[0], bench::kLargestLists[1], bench::kLargestLists[2],
            bench::kLargestLists[3]};
}

void BM_FloorDrawn(benchmark::State& state, bench::Operation op, const char* name) {
    EnsureApplication();
    const double ratio = static_cast<double>(state.range(0));
    Floor floor(ratio, Presenting::No);
    bench::RunOperation(state, floor, op,
                        std::string("BM_FloorDrawn") + name + "/" + RatioLabel(ratio));
}

void BM_FloorPresented(benchmark::State& state, bench::Operation op, const char* name,
                       Presenting presenting) {
    EnsureApplication();
    const double ratio = ScreenRatio();
    Floor floor(ratio, presenting);
    const char* how =
        presenting == Presenting::Scaled ? "BM_FloorPresented" : "BM_FloorDevicePresented";
    bench::RunOperation(state, floor, op, std::string(how) + name + "/" + RatioLabel(ratio));
    state.SetLabel("dpr " + RatioLabel(ratio));
}

const bool kRegistered = [] {
    for (const bench::NamedOperation& op : bench::kOperations) {
        benchmark::RegisterBenchmark((std::string("BM_FloorDrawn") + op.Name).c_str(),
                                     BM_FloorDrawn, op.Op, op.Name)
            ->Arg(1)
            ->Arg(2);
        benchmark::RegisterBenchmark((std::string("BM_FloorPresented") + op.Name).c_str(),
                                     BM_FloorPresented, op.Op, op.Name, Presenting::Scaled);
        benchmark::RegisterBenchmark((std::string("BM_FloorDevicePresented") + op.Name).c_str(),
                                     BM_FloorPresented, op.Op, op.Name, Presenting::InDevicePixels);
    }
    return true;
}();

// The whole board from nothing known: of one deal again and again (new 0), or of a new deal
// each time (new 1), as the view benchmarks repaint them; at a ratio in hundredths.
void BM_FloorRepaint(benchmark::State& state) {
    EnsureApplication();
    const double ratio = static_cast<double>(state.range(1)) / 100;
    Floor floor(ratio, Presenting::No);
    std::vector<BoardState> deals(state.range(0) ? 256 : 1);
    Random random(7);
    for (BoardState& s : deals)
        NewGame(s, LargestLists(), random);
    if (!state.range(0)) deals[0] = bench::LargestBoard();
    size_t next = 0;
    const LoopInstructions count(state, "BM_FloorRepaint/new:" + std::to_string(state.range(0)) +
                                            "/dpr_percent:" + std::to_string(state.range(1)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(floor.RepaintAll(deals[next]).count);
        next = (next + 1) % deals.size();
    }
}
BENCHMARK(BM_FloorRepaint)
    ->ArgNames({"new", "dpr_percent"})
    ->Args({0, 100})
    ->Args({0, 125})
    ->Args({0, 150})
    ->Args({0, 200})
    ->Args({0, 300})
    ->Args({1, 100})
    ->Args({1, 200})
    ->Unit(benchmark::kMicrosecond);

void BM_FloorSolvedRepaint(benchmark::State& state) {
    EnsureApplication();
    const double ratio = static_cast<double>(state.range(0));
    Floor floor(ratio, Presenting::No);
    BoardState s = bench::LargestBoard();
    s.Result = Rating::Perfect;
    s.Theme = 3;
    floor.RepaintAll(s);  // the banner's cells drawn once
    const LoopInstructions count(state, "BM_FloorSolvedRepaint/" + RatioLabel(ratio));
    for (auto _ : state)
        benchmark::DoNotOptimize(floor.RepaintAll(s).count);
}
BENCHMARK(BM_FloorSolvedRepaint)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// One cell with its number: the rows of its block copied.
void BM_FloorCell(benchmark::State& state) {
    EnsureApplication();
    const double ratio = static_cast<double>(state.range(0));
    floorbench::Cells cells(ratio);
    floorbench::BoardImage board(cells);
    const BoardState s = bench::LargestBoard();
    board.Show(s);
    const int x = s.AreaX2 + 1;
    const int y = s.AreaY1;
    const LoopInstructions count(state, "BM_FloorCell/" + RatioLabel(ratio));
    for (auto _ : state) {
        board.CopyCell(s, x, y);
        benchmark::DoNotOptimize(board.Image().constBits());
    }
}
BENCHMARK(BM_FloorCell)->Arg(1)->Arg(2);

}  // namespace
}  // namespace tessaly
