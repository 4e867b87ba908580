#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <memory>

#include "game/board_state.h"
#include "game/puzzle.h"
#include "platform/qt_surface.h"
#include "platform/random.h"
#include "platform/tile_sheets.h"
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

// An 8 x 8 deal: 32 clue and tally numbers.
BoardState LargestBoard() {
    BoardState s;
    Random random(42);
    NewGame(s, {0, 13, 6, 6}, random);
    return s;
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

// The game's own sheets, as the window loads them for a screen of the given ratio.
void BM_PaintBoardWithTheGamesSheets(benchmark::State& state) {
    EnsureApplication();
    const double dpr = static_cast<double>(state.range(0));
    TileSheetImages sheets;
    for (int t = 0; t < kTileSets; ++t)
        sheets[static_cast<size_t>(t)] = LoadTileSheet(t, dpr);
    QtSurface surface(sheets, dpr);
    BoardState s = LargestBoard();
    surface.SelectFont(kBoardFont);
    for (auto _ : state) {
        PaintBoard(s, surface);
        benchmark::DoNotOptimize(surface.Image().constBits());
    }
}
BENCHMARK(BM_PaintBoardWithTheGamesSheets)
    ->ArgName("dpr")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMicrosecond);

void BM_PaintSolvedBoardOnQtSurface(benchmark::State& state) {
    EnsureApplication();
    const TileSheetImages sheets = Sheets(QImage::Format_RGB32);
    QtSurface surface(sheets);
    BoardState s = LargestBoard();
    s.Result = Rating::Perfect;  // with the banner: three font selections and a 26-point text
    s.Theme = 3;
    for (auto _ : state) {
        PaintBoard(s, surface);
        benchmark::DoNotOptimize(surface.Image().constBits());
    }
}
BENCHMARK(BM_PaintSolvedBoardOnQtSurface)->Unit(benchmark::kMicrosecond);

// One drag step repairs cells one by one: a tally and its number.
void BM_DrawTallyCellOnQtSurface(benchmark::State& state) {
    EnsureApplication();
    const TileSheetImages sheets = Sheets(QImage::Format_RGB32);
    QtSurface surface(sheets);
    BoardState s = LargestBoard();
    const int x = s.AreaX2 + 1;
    const int y = s.AreaY1;
    for (auto _ : state) {
        DrawCell(s, surface, x, y);
        benchmark::DoNotOptimize(surface.Image().constBits());
    }
}
BENCHMARK(BM_DrawTallyCellOnQtSurface)->Unit(benchmark::kMicrosecond);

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
