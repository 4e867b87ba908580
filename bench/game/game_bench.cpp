#include <benchmark/benchmark.h>

#include "game/board_check.h"
#include "game/game.h"
#include "game/puzzle.h"

namespace tessaly {
namespace {

void BM_NewGame(benchmark::State& state) {
    const auto size = static_cast<int16_t>(state.range(0) - 2);
    Random random(42);
    BoardState s;
    for (auto _ : state) {
        NewGame(s, {0, 13, size, size}, random);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_NewGame)->Arg(2)->Arg(8);

void BM_CheckBoardFull8x8(benchmark::State& state) {
    Random random(42);
    BoardState s;
    NewGame(s, {0, 13, 6, 6}, random);
    // Put every answer back in place, but one pair swapped, so the check walks the whole board
    // and stays unsolved between rounds.
    for (int y = s.AreaY1; y <= s.AreaY2; ++y) {
        for (int x = s.AreaX1; x <= s.AreaX2; ++x) {
            s.Kind(x, y) = CellKind::Tile;
            s.Num(x, y) = s.Ans(x, y);
        }
    }
    s.Num(s.AreaX1, s.AreaY1) = static_cast<int16_t>(s.Num(s.AreaX1, s.AreaY1) % 9 + 1);
    for (auto _ : state) {
        CheckBoard(s);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_CheckBoardFull8x8);

void BM_CheckBoardSolved8x8(benchmark::State& state) {
    Random random(42);
    BoardState dealt;
    NewGame(dealt, {0, 13, 6, 6}, random);
    for (int y = dealt.AreaY1; y <= dealt.AreaY2; ++y) {
        for (int x = dealt.AreaX1; x <= dealt.AreaX2; ++x) {
            dealt.Kind(x, y) = CellKind::Tile;
            dealt.Num(x, y) = dealt.Ans(x, y);
        }
    }
    for (auto _ : state) {
        BoardState s = dealt;  // the tidy-up changes the board, so each round starts over
        CheckBoard(s);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_CheckBoardSolved8x8);

// An 8 x 8 game with a few moves made: one tile into the play area, one parked elsewhere.
Game PlayedGame(Random& random) {
    Game game;
    game.Start({0, 13, 6, 6}, random);
    const BoardState& s = game.State();
    for (int moves = 0, i = 0; moves < 2 && i < 196; ++i) {
        if (s.Kind(i % 14, i / 14) != CellKind::Tile) continue;
        game.Lift(i % 14, i / 14);
        if (moves == 0) {
            game.Drop(s.AreaX1, s.AreaY1);
        } else {
            for (int j = 0; j < 196 && s.Held; ++j)
                game.Drop(j % 14, j / 14);
        }
        ++moves;
    }
    return game;
}

// One undo and one redo of a move: each a whole-state swap, no painting.
void BM_UndoRedo8x8(benchmark::State& state) {
    Random random(42);
    Game game = PlayedGame(random);
    for (auto _ : state) {
        game.Undo();
        game.Redo();
        benchmark::DoNotOptimize(game.State());
    }
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_UndoRedo8x8);

// A move recorded as a step: lift and drop elsewhere, which keeps the state before the lift.
void BM_RecordedMove8x8(benchmark::State& state) {
    Random random(42);
    Game game = PlayedGame(random);
    for (auto _ : state) {
        state.PauseTiming();
        Game g = game;
        state.ResumeTiming();
        const BoardState& s = g.State();
        for (int i = 0; i < 196 && !s.Held; ++i)
            g.Lift(i % 14, i / 14);
        for (int j = 195; j >= 0 && s.Held; --j)
            g.Drop(j % 14, j / 14);
        benchmark::DoNotOptimize(g.State());
    }
}
BENCHMARK(BM_RecordedMove8x8);

}  // namespace
}  // namespace tessaly
