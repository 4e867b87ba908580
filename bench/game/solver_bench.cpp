// The solver on the largest boards, as a hint uses it: one Solve and one hint step per position,
// each timed alone, over a fixed set of random 8 x 8 (and 6 x 6 and 4 x 4) deals with numbers
// 0-9, 1-9 and 0-3, from a fresh deal, a partial placement, tiles dropped anywhere, and every hole
// filled with a wrong tile. Reported beside the times (median, 99.9th percentile, largest): the
// share of boards proved (found_%), of those where the budget ran out first (fell_back_%), how
// many placed tiles the arrangements move and how much of the budget they spend, on average; and
// against the exact reference of reference_solver.h, which shares no code with the game, on every
// tenth position: the share it decides within its node limit (decided_%), and among those how
// many times Solve moved more tiles than needed (worse), fewer than the reference says can be
// (better: a fault of one of the two), or called a board without arrangement wrongly
// (wrong_none). The goals: found_% at least 99, worse 0, 99.9 % of hints under 20 ms and none
// over 200 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

#include "bench/game/reference_solver.h"
#include "game/arrangement_moves.h"
#include "game/moves.h"
#include "game/puzzle.h"
#include "game/solver.h"
#include "platform/random.h"

namespace tessaly {
namespace {

constexpr int kPositions = 2000;
// Enough for the reference to decide the boards whose fewest moves are few, in well under a
// second each.
constexpr uint64_t kReferenceNodes = 3'000'000;
// The reference looks at every tenth position.
constexpr size_t kReferenceEvery = 10;

enum class Placing {
    None,      // a fresh deal: the play area empty
    Partial,   // each tile onto a cell where the dealt answer has its number, or as often anywhere
    Anywhere,  // each tile onto any empty cell
    AllWrong,  // every empty cell gets a tile the dealt answer does not have there, while one is
               // left
};

int Draw(Random& random, size_t count) {
    return static_cast<int>(random.Next() * static_cast<double>(count));
}

// A deal of side x side with a random number of its tiles brought into the play area, or all of
// them.
BoardState Position(Random& random, int16_t numbers, Placing placing, int16_t side) {
    BoardState s;
    NewGame(s, {0, numbers, static_cast<int16_t>(side - 2), static_cast<int16_t>(side - 2)},
            random);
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
    const int moves = placing == Placing::AllWrong ? static_cast<int>(holes.size())
                                                   : Draw(random, holes.size() + 1);
    for (int k = 0; k < moves && s.Result == Rating::None && !outside.empty(); ++k) {
        size_t from = static_cast<size_t>(Draw(random, outside.size()));
        size_t to = 0;
        if (placing == Placing::AllWrong) {
            std::vector<size_t> wrong;
            for (size_t t = 0; t < outside.size(); ++t) {
                if (s.Num(outside[t].X, outside[t].Y) != s.Ans(holes[0].X, holes[0].Y))
                    wrong.push_back(t);
            }
            if (!wrong.empty()) from = wrong[static_cast<size_t>(Draw(random, wrong.size()))];
        } else {
            std::vector<size_t> right;
            for (size_t h = 0; h < holes.size(); ++h) {
                if (s.Ans(holes[h].X, holes[h].Y) == s.Num(outside[from].X, outside[from].Y))
                    right.push_back(h);
            }
            const bool toRight =
                placing == Placing::Partial && !right.empty() && Draw(random, 2) == 0;
            to = toRight ? right[static_cast<size_t>(Draw(random, right.size()))]
                         : static_cast<size_t>(Draw(random, holes.size()));
        }
        Lift(s, outside[from].X, outside[from].Y);
        Drop(s, holes[to].X, holes[to].Y);
        outside.erase(outside.begin() + static_cast<std::ptrdiff_t>(from));
        holes.erase(holes.begin() + static_cast<std::ptrdiff_t>(to));
    }
    return s;
}

// What the reference reads of a board: the clues, the placed tiles and every tile's number.
bench::ReferenceBoard ForReference(const BoardState& s) {
    bench::ReferenceBoard b;
    b.width = s.AreaX2 - s.AreaX1 + 1;
    b.height = s.AreaY2 - s.AreaY1 + 1;
    for (int r = 0; r < b.height; ++r)
        b.rowSum[static_cast<size_t>(r)] = -s.Num(s.AreaX1 - 1, s.AreaY1 + r);
    for (int c = 0; c < b.width; ++c)
        b.columnSum[static_cast<size_t>(c)] = -s.Num(s.AreaX1 + c, s.AreaY1 - 1);
    for (int y = 0; y < kBoardCells; ++y) {
        for (int x = 0; x < kBoardCells; ++x) {
            if (s.Kind(x, y) == CellKind::Tile) ++b.tiles[static_cast<size_t>(s.Num(x, y))];
        }
    }
    if (s.Held) ++b.tiles[static_cast<size_t>(*s.Held)];
    for (int i = 0; i < b.width * b.height; ++i) {
        const int x = s.AreaX1 + i % b.width;
        const int y = s.AreaY1 + i / b.width;
        b.placed[static_cast<size_t>(i)] = s.Kind(x, y) == CellKind::Tile ? s.Num(x, y) : -1;
        b.known[static_cast<size_t>(i)] = s.Ans(x, y);
    }
    b.hasKnown = true;
    return b;
}

void BM_Hint(benchmark::State& state) {
    const auto numbers = static_cast<int16_t>(state.range(0));
    const auto placing = static_cast<Placing>(state.range(1));
    const auto side = static_cast<int16_t>(state.range(2));
    Random random(20240 + static_cast<uint64_t>(state.range(0) * 5 + state.range(1)) +
                  (side == 8 ? 0 : 1000 * static_cast<uint64_t>(side)));
    std::vector<BoardState> positions;
    while (positions.size() < kPositions) {
        BoardState s = Position(random, numbers, placing, side);
        // A deal of 0s only, solved as dealt, leaves nothing to hint.
        if (s.Result == Rating::None) positions.push_back(s);
    }

    std::vector<double> times;
    size_t next = 0;
    int found = 0;
    int fellBack = 0;
    int referred = 0;
    int decided = 0;
    int worse = 0;
    int better = 0;
    int wrongNone = 0;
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
        found += solution.Outcome == SolveOutcome::Found ? 1 : 0;
        fellBack += solution.Outcome == SolveOutcome::FellBack ? 1 : 0;

        if ((next - 1) % kReferenceEvery != 0) continue;
        ++referred;
        const bench::ReferenceBoard board = ForReference(s);
        const bench::ReferenceResult exact = bench::ReferenceSolver(board, kReferenceNodes).Solve();
        if (!exact.decided) continue;
        ++decided;
        if (!exact.meetable) continue;
        if (!solution.HasArrangement()) {
            ++wrongNone;
        } else if (solution.Moves > exact.fewest) {
            ++worse;
        } else if (solution.Moves < exact.fewest) {
            ++better;
        }
    }

    std::sort(times.begin(), times.end());
    const auto at = [&](double share) {
        return times[std::min(times.size() - 1, static_cast<size_t>(share * times.size()))];
    };
    const double count = static_cast<double>(times.size());
    state.counters["median_ms"] = at(0.5);
    state.counters["p99.9_ms"] = at(0.999);
    state.counters["max_ms"] = times.back();
    state.counters["found_%"] = 100.0 * found / count;
    state.counters["fell_back_%"] = 100.0 * fellBack / count;
    state.counters["moves"] = moves / count;
    state.counters["spent"] = spent / count;
    state.counters["decided_%"] = referred > 0 ? 100.0 * decided / referred : 0;
    state.counters["worse"] = worse;
    state.counters["better"] = better;
    state.counters["wrong_none"] = wrongNone;
}
// Numbers 0-9, 1-9 and 0-3; an empty area, partial positions, tiles anywhere, every hole wrong;
// 8 x 8, and 6 x 6 and 4 x 4, where the reference decides more of the boards.
BENCHMARK(BM_Hint)
    ->ArgsProduct({{6, 13, 0},
                   {static_cast<int>(Placing::None), static_cast<int>(Placing::Partial),
                    static_cast<int>(Placing::Anywhere), static_cast<int>(Placing::AllWrong)},
                   {8, 6, 4}})
    ->ArgNames({"numbers", "placing", "side"})
    ->UseManualTime()
    ->Iterations(kPositions)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessaly
