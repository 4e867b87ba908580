#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/support/boards.h"
#include "bench/support/instructions.h"
#include "game/board_state.h"
#include "game/puzzle.h"
#include "platform/qt/qt_surface.h"
#include "platform/qt/tile_sheets.h"
#include "platform/random.h"
#include "tests/support/recording_surface.h"
#include "view/board_painting.h"

namespace tessaly {
namespace {

// Fonts need the application object; it lives for the whole run.
void EnsureApplication() {
    static int argc = 1;
    static char name[] = "view_bench";
    static char* argv[] = {name, nullptr};
    static const auto app = std::make_unique<QGuiApplication>(argc, argv);
}

// Sheets of striped sprites in the given format, so that copies are not all of one colour.
TileSheetImages Sheets(QImage::Format format) {
    TileSheetImages sheets;
    for (int t = 0; t < kTileSets; ++t) {
        QImage sheet(448, 32, QImage::Format_RGB32);
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 448; ++x)
                sheet.setPixel(x, y, qRgb(x / 2, 8 * y, 40 * t + (x + y) % 3));
        }
        sheets[static_cast<size_t>(t)] = sheet.convertToFormat(format);
    }
    return sheets;
}

using bench::LargestBoard;
using bench::LoopInstructions;

// The game's own sheets, as the window loads them for a screen of the given ratio.
TileSheetImages GameSheets(double dpr) {
    TileSheetImages sheets;
    for (int t = 0; t < kTileSets; ++t)
        sheets[static_cast<size_t>(t)] = LoadTileSheet(t, dpr);
    return sheets;
}

// The benchmarks below take the screen's ratio and whether texts are kept (1) or drawn afresh
// each time (0), and name their instruction counts as Google Benchmark names them.
std::string Label(const char* name, const benchmark::State& state) {
    return std::string(name) + "/dpr:" + std::to_string(state.range(0)) +
           "/kept:" + std::to_string(state.range(1));
}
QtSurface::TextCache CacheOf(const benchmark::State& state) {
    return state.range(1) != 0 ? QtSurface::TextCache::On : QtSurface::TextCache::Off;
}
void RatioAndKept(benchmark::internal::Benchmark* b) {
    b->ArgNames({"dpr", "kept"})->Args({1, 1})->Args({2, 1})->Args({1, 0})->Args({2, 0});
    b->Unit(benchmark::kMicrosecond);
}

QImage::Format FormatOf(int64_t arg) {
    return arg == 0 ? QImage::Format_RGB32
                    : (arg == 1 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_Indexed8);
}

// Arg: the sheets' format, 0 RGB32, 1 ARGB32 premultiplied, 2 Indexed8; second arg: the ratio.
void BM_PaintBoardOnQtSurface(benchmark::State& state) {
    EnsureApplication();
    const TileSheetImages sheets = Sheets(FormatOf(state.range(0)));
    QtSurface surface(sheets, static_cast<double>(state.range(1)));
    BoardState s = LargestBoard();
    surface.SelectFont(kBoardFont);
    for (auto _ : state) {
        PaintBoard(s, surface);
        benchmark::DoNotOptimize(surface.Image().constBits());
    }
}
BENCHMARK(BM_PaintBoardOnQtSurface)
    ->ArgNames({"format", "dpr"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Args({0, 2})
    ->Unit(benchmark::kMicrosecond);

// A full repaint with the game's sheets: 196 sprites and 32 numbers.
void BM_PaintBoardWithTheGamesSheets(benchmark::State& state) {
    EnsureApplication();
    const double dpr = static_cast<double>(state.range(0));
    const TileSheetImages sheets = GameSheets(dpr);
    QtSurface surface(sheets, dpr, CacheOf(state));
    BoardState s = LargestBoard();
    PaintBoard(s, surface);  // the first repaint keeps the numbers
    const LoopInstructions count(state, Label("BM_PaintBoardWithTheGamesSheets", state));
    for (auto _ : state) {
        PaintBoard(s, surface);
        benchmark::DoNotOptimize(surface.Image().constBits());
    }
}
BENCHMARK(BM_PaintBoardWithTheGamesSheets)->Apply(RatioAndKept);

// The same repaint on a screen whose ratio lies between the drawings' (arg: the ratio in
// hundredths), with the sheets made for it, as the window makes them.
void BM_PaintBoardAtARatioBetween(benchmark::State& state) {
    EnsureApplication();
    const double dpr = static_cast<double>(state.range(0)) / 100;
    const TileSheetImages sheets = GameSheets(dpr);
    QtSurface surface(sheets, dpr);
    BoardState s = LargestBoard();
    PaintBoard(s, surface);
    const LoopInstructions count(
        state, "BM_PaintBoardAtARatioBetween/dpr_percent:" + std::to_string(state.range(0)));
    for (auto _ : state) {
        PaintBoard(s, surface);
        benchmark::DoNotOptimize(surface.Image().constBits());
    }
}
BENCHMARK(BM_PaintBoardAtARatioBetween)
    ->ArgName("dpr_percent")
    ->Arg(125)
    ->Arg(150)
    ->Arg(300)
    ->Unit(benchmark::kMicrosecond);

// With the banner: three font selections and a 26-point text over the cells.
void BM_PaintSolvedBoardOnQtSurface(benchmark::State& state) {
    EnsureApplication();
    const double dpr = static_cast<double>(state.range(0));
    const TileSheetImages sheets = GameSheets(dpr);
    QtSurface surface(sheets, dpr, CacheOf(state));
    BoardState s = LargestBoard();
    s.Result = Rating::Perfect;
    s.Theme = 3;
    PaintBoard(s, surface);
    const LoopInstructions count(state, Label("BM_PaintSolvedBoardOnQtSurface", state));
    for (auto _ : state) {
        PaintBoard(s, surface);
        benchmark::DoNotOptimize(surface.Image().constBits());
    }
}
BENCHMARK(BM_PaintSolvedBoardOnQtSurface)->Apply(RatioAndKept);

// One drag step repairs cells one by one: a tally and its number.
void BM_DrawTallyCellOnQtSurface(benchmark::State& state) {
    EnsureApplication();
    const double dpr = static_cast<double>(state.range(0));
    const TileSheetImages sheets = GameSheets(dpr);
    QtSurface surface(sheets, dpr, CacheOf(state));
    BoardState s = LargestBoard();
    PaintBoard(s, surface);
    const int x = s.AreaX2 + 1;
    const int y = s.AreaY1;
    const LoopInstructions count(state, Label("BM_DrawTallyCellOnQtSurface", state));
    for (auto _ : state) {
        DrawCell(s, surface, x, y);
        benchmark::DoNotOptimize(surface.Image().constBits());
    }
}
BENCHMARK(BM_DrawTallyCellOnQtSurface)->Apply(RatioAndKept);

// The first repaint of each new deal: 256 deals in turn, none of them painted before, on a
// surface that has painted 64 other deals (their numbers drawn, as after a few games).
void BM_PaintNewDealOnQtSurface(benchmark::State& state) {
    EnsureApplication();
    const double dpr = static_cast<double>(state.range(0));
    const TileSheetImages sheets = GameSheets(dpr);
    QtSurface surface(sheets, dpr, CacheOf(state));
    Random random(7);
    std::vector<BoardState> deals(64 + 256);
    for (BoardState& s : deals)
        NewGame(s, {0, 13, 6, 6}, random);
    for (size_t i = 256; i < deals.size(); ++i)
        PaintBoard(deals[i], surface);
    size_t next = 0;
    const LoopInstructions count(state, Label("BM_PaintNewDealOnQtSurface", state));
    for (auto _ : state) {
        PaintBoard(deals[next], surface);
        next = (next + 1) % 256;
        benchmark::DoNotOptimize(surface.Image().constBits());
    }
}
BENCHMARK(BM_PaintNewDealOnQtSurface)->Apply(RatioAndKept);

// The first repaint of a deal on a surface that has drawn nothing yet, as the first frame of a
// run draws it (the fonts loaded before, by a repaint on another surface).
void BM_PaintFirstDealOnAFreshSurface(benchmark::State& state) {
    EnsureApplication();
    const double dpr = static_cast<double>(state.range(0));
    const TileSheetImages sheets = GameSheets(dpr);
    {
        QtSurface fonts(sheets, dpr);
        PaintBoard(LargestBoard(), fonts);
    }
    Random random(7);
    BoardState s;
    NewGame(s, {0, 13, 6, 6}, random);
    std::optional<QtSurface> surface;
    const LoopInstructions count(
        state, "BM_PaintFirstDealOnAFreshSurface/dpr:" + std::to_string(state.range(0)));
    for (auto _ : state) {
        {
            const bench::NotMeasured fresh(state);
            surface.reset();
            surface.emplace(sheets, dpr);
        }
        PaintBoard(s, *surface);
        benchmark::DoNotOptimize(surface->Image().constBits());
    }
}
BENCHMARK(BM_PaintFirstDealOnAFreshSurface)
    ->ArgName("dpr")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMicrosecond);

void BM_PaintBoardOnRecordingSurface(benchmark::State& state) {
    BoardState s = LargestBoard();
    for (auto _ : state) {
        test::RecordingSurface surface;
        PaintBoard(s, surface);
        benchmark::DoNotOptimize(surface.calls.data());
    }
}
BENCHMARK(BM_PaintBoardOnRecordingSurface)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tessaly
