// The solver on the largest boards, as a hint uses it: one Solve and one hint step per position,
// each timed alone, over a fixed set of random 8 x 8 deals. Reported beside the times: the median,
// the 99.9th percentile and the largest, the share of searches that ran out of budget before
// proving the fewest moves (fell_back) and of those whose arrangement is then the dealt answer
// itself (to_answer), how many placed tiles the arrangements move, and how much of the budget
// they spent, on average. There is no floor: nothing outside the game solves this puzzle, so the
// goals (99.9 % under 20 ms, none over 200 ms, under 1 % falling back) are the yardstick.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

#include "game/arrangement_moves.h"
#include "game/moves.h"
#include "game/puzzle.h"
#include "game/solver.h"
#include "platform/random.h"

namespace tessaly {
namespace {

constexpr int kPositions = 2000;

enum class Placing {
    None,      // a fresh deal: the play area empty
    Partial,   // each tile onto a cell where the dealt answer has its number, or as often anywhere
    Anywhere,  // each tile onto any empty cell
};

int Draw(Random& random, size_t count) {
    return static_cast<int>(random.Next() * static_cast<double>(count));
}

// An 8 x 8 deal with a random number of its tiles, 0 to 64, brought into the play area.
BoardState Position(Random& random, int16_t numbers, Placing placing) {
    BoardState s;
    NewGame(s, {0, numbers, 6, 6}, random);
    if (placing == Placing::None) return s;
    std::vector<Cell> outside;
    std::vector<Cell> holes;
    for (int y = 0; y < kBoardCells; ++y) {
        for (int x = 0; x < kBoardCells; ++x) {
            const Cell c{static_cast<int16_t>(x), static_cast<int16_t>(y)};
            if (s.Kind(x, y) == CellKind::Tile) outside.push_back(c);
            if (s.Kind(x, y) == CellKind::Hole) holes.push_back(c);
        }
    }
    const int moves = Draw(random, holes.size() + 1);
    for (int k = 0; k < moves && s.Result == Rating::None && !outside.empty(); ++k) {
        const size_t from = static_cast<size_t>(Draw(random, outside.size()));
        std::vector<size_t> right;
        for (size_t h = 0; h < holes.size(); ++h) {
            if (s.Ans(holes[h].X, holes[h].Y) == s.Num(outside[from].X, outside[from].Y))
                right.push_back(h);
        }
        const bool toRight = placing == Placing::Partial && !right.empty() && Draw(random, 2) == 0;
        const size_t to = toRight ? right[static_cast<size_t>(Draw(random, right.size()))]
                                  : static_cast<size_t>(Draw(random, holes.size()));
        Lift(s, outside[from].X, outside[from].Y);
        Drop(s, holes[to].X, holes[to].Y);
        outside.erase(outside.begin() + static_cast<std::ptrdiff_t>(from));
        holes.erase(holes.begin() + static_cast<std::ptrdiff_t>(to));
    }
    return s;
}

void BM_Hint8x8(benchmark::State& state) {
    const auto numbers = static_cast<int16_t>(state.range(0));
    const auto placing = static_cast<Placing>(state.range(1));
    Random random(20240 + static_cast<uint64_t>(state.range(0) * 3 + state.range(1)));
    std::vector<BoardState> positions;
    for (int k = 0; k < kPositions; ++k)
        positions.push_back(Position(random, numbers, placing));

    std::vector<double> times;
    size_t next = 0;
    int fellBack = 0;
    int toAnswer = 0;
    double moves = 0;
    double spent = 0;
    for (auto _ : state) {
        const BoardState& s = positions[next++ % positions.size()];
        const auto start = std::chrono::steady_clock::now();
        const Solution solution = Solve(s);
        const std::optional<HintStep> step = NextHintStep(s, solution.Cells);
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(step);
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        times.push_back(seconds * 1e3);
        moves += solution.Moves;
        spent += static_cast<double>(solution.Spent);
        if (solution.Outcome != SolveOutcome::FellBack) continue;
        ++fellBack;
        bool answer = true;
        for (int y = s.AreaY1; y <= s.AreaY2; ++y) {
            for (int x = s.AreaX1; x <= s.AreaX2; ++x)
                answer = answer && solution.Cells.Num(x, y) == s.Ans(x, y);
        }
        toAnswer += answer ? 1 : 0;
    }

    std::sort(times.begin(), times.end());
    const auto at = [&](double share) {
        return times[std::min(times.size() - 1, static_cast<size_t>(share * times.size()))];
    };
    const double count = static_cast<double>(times.size());
    state.counters["median_ms"] = at(0.5);
    state.counters["p99.9_ms"] = at(0.999);
    state.counters["max_ms"] = times.back();
    state.counters["fell_back_%"] = 100.0 * fellBack / count;
    state.counters["to_answer_%"] = 100.0 * toAnswer / count;
    state.counters["moves"] = moves / count;
    state.counters["spent"] = spent / count;
}
// Numbers 0-9 and 1-9; an empty area, random partial positions, and tiles dropped anywhere.
BENCHMARK(BM_Hint8x8)
    ->ArgsProduct({{6, 13},
                   {static_cast<int>(Placing::None), static_cast<int>(Placing::Partial),
                    static_cast<int>(Placing::Anywhere)}})
    ->ArgNames({"numbers", "placing"})
    ->UseManualTime()
    ->Iterations(kPositions)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessaly
