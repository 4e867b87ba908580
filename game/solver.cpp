#include "game/solver.h"

#include <algorithm>
#include <optional>

#include "game/exact_search.h"
#include "game/price_bound.h"
#include "game/repair_search.h"
#include "game/solver_board.h"

namespace tessaly {

using namespace solver;

namespace {

// When the proof cannot finish, this share of what it was left goes to bettering the arrangement.
constexpr uint64_t kPolishShare = 4;
// The rounds the prices may climb before the searches start.
constexpr int kPriceRounds = 1500;

// Each search of a few freed lines may spend this much of the budget, and frees this many.
constexpr uint64_t kReshapeSteps = 100'000;
constexpr int kReshapeLines = 3;

// Betters the arrangement a few lines at a time: frees three rows, or three columns, chosen by a
// generator with a fixed seed (so a board always gives the same searches), keeps every other
// cell's number, and searches the freed cells for an arrangement that moves fewer tiles, until
// one moves no more than `fewest` or the budget reaches `until`.
void Reshape(const SolverBoard& p, Budget& steps, const PriceBound& prices, Values& best,
             int fewest, uint64_t until) {
    uint32_t seed = 2463534242u;
    auto random = [&](int count) {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return static_cast<int>(seed % static_cast<uint32_t>(count));
    };
    int moves = MovesOf(p, best);
    for (int round = 0; moves > fewest && steps.Used() + kReshapeSteps <= until; ++round) {
        const bool rows = round % 2 == 0;
        std::array<bool, kMaxAreaSide> freed{};
        for (int k = 0; k < kReshapeLines; ++k)
            freed[random(rows ? p.height : p.width)] = true;
        std::array<bool, kMaxCells> open{};
        for (int i = 0; i < p.Cells(); ++i)
            open[i] = freed[rows ? p.Row(i) : p.Column(i)];
        Budget slice(kReshapeSteps);
        Searcher searcher(p, slice, best);
        searcher.UsePrices(&prices);
        const Search search = searcher.Within(best, open, moves - 1);
        steps.Spend(slice.Used());
        if (search == Search::Found) {
            best = searcher.Result();
            moves = MovesOf(p, best);
        }
    }
}

}  // namespace

Solution Solve(const BoardState& s, const std::optional<Arrangement>& known, uint64_t budget) {
    const std::optional<SolverBoard> p = ReadSolverBoard(s);
    if (!p) return {};
    Budget steps(budget);
    std::optional<Values> best;
    if (p->answerUsable) best = p->answer;
    if (known) {
        const Values values = FromArrangement(s, *p, *known);
        if (MeetsClues(*p, values) && (!best || MovesOf(*p, values) < MovesOf(*p, *best)))
            best = values;
    }
    auto bestMoves = [&] { return best ? MovesOf(*p, *best) : p->Placed() + 1; };
    auto result = [&](SolveOutcome outcome) {
        if (!best) return Solution{outcome, {}, 0, steps.Used()};
        return Solution{outcome, ToArrangement(s, *p, *best),
                        static_cast<int16_t>(MovesOf(*p, *best)), steps.Used()};
    };

    const Values guide = best ? *best : p->answer;
    const int lines = Searcher(*p, steps, guide).LowerBound();
    if (lines == kImpossible) return result(SolveOutcome::None);
    if (bestMoves() <= lines) return result(SolveOutcome::Found);

    // A local search finds most arrangements, and with one that moves as few tiles as the lines
    // demand, nothing is left to prove.
    Repairer keeping(*p, steps, false);
    keeping.Start(guide);
    if (lines == 0 && keeping.Run(0)) {
        best = keeping.Best();
        return result(SolveOutcome::Found);
    }
    // The prices see further than the lines: what a tile of one number does for its row and its
    // column at once. At the same prices, each row (or column) whole sees further still: a row
    // that needs two moves counts two.
    PriceBound prices(*p);
    const int fewest = std::max({lines, prices.Climb(steps, kPriceRounds, bestMoves()),
                                 prices.LinesKept(true, steps), prices.LinesKept(false, steps)});
    if (bestMoves() <= fewest) return result(SolveOutcome::Found);
    Repairer moving(*p, steps, true);
    moving.Start(fewest == 0 ? keeping.Best() : guide);
    if (moving.Run(fewest) && MovesOf(*p, moving.Best()) < bestMoves()) best = moving.Best();
    if (bestMoves() <= fewest) return result(SolveOutcome::Found);

    // Then the depth-first search, the tiles the prices are surest of decided first, looks for an
    // arrangement that moves fewer than the best, again and again, until none does: that proves
    // the best the fewest. It has three quarters of what is left: when it cannot finish, searches
    // of a few freed lines have the rest to better the arrangement a hint will follow.
    const uint64_t left = steps.Limit() - steps.Used();
    Budget proving(left - left / kPolishShare);
    std::array<bool, kMaxCells> open;
    open.fill(true);
    while (true) {
        Searcher searcher(*p, proving, best ? *best : guide);
        searcher.UsePrices(&prices);
        const uint64_t before = proving.Used();
        const Search search = searcher.Within(best ? *best : guide, open, bestMoves() - 1);
        steps.Spend(proving.Used() - before);
        switch (search) {
            case Search::Found:
                best = searcher.Result();
                if (bestMoves() <= fewest) return result(SolveOutcome::Found);
                break;
            case Search::None:
                return result(best ? SolveOutcome::Found : SolveOutcome::None);
            case Search::OutOfBudget:
                if (!best) return result(SolveOutcome::OutOfBudget);
                Reshape(*p, steps, prices, *best, fewest, steps.Limit());
                return result(bestMoves() <= fewest ? SolveOutcome::Found : SolveOutcome::FellBack);
        }
    }
}

Solution FindAnyArrangement(const BoardState& s, uint64_t budget) {
    const std::optional<SolverBoard> p = ReadSolverBoard(s);
    if (!p) return {};
    Budget steps(budget);
    auto found = [&](const Values& values) {
        return Solution{SolveOutcome::Found, ToArrangement(s, *p, values),
                        static_cast<int16_t>(MovesOf(*p, values)), steps.Used()};
    };
    if (p->answerUsable) return found(p->answer);
    Searcher searcher(*p, steps, p->placed);
    if (searcher.LowerBound() == kImpossible) return {SolveOutcome::None, {}, 0, steps.Used()};
    Repairer repairer(*p, steps, true);
    repairer.Start(p->placed);
    if (repairer.Run(p->Placed())) return found(repairer.Best());
    switch (searcher.Anything()) {
        case Search::Found:
            return found(searcher.Result());
        case Search::None:
            return {SolveOutcome::None, {}, 0, steps.Used()};
        case Search::OutOfBudget:
            break;
    }
    return {SolveOutcome::OutOfBudget, {}, 0, steps.Used()};
}

}  // namespace tessaly
