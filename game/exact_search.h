#pragma once

#include <cstdint>
#include <vector>

#include "game/price_bound.h"
#include "game/solver_board.h"

namespace tessaly::solver {

enum class Search : uint8_t { Found, None, OutOfBudget };

// A depth-first search over the play area's cells, which keeps the sum each line still needs and
// the tiles still unused, and gives a branch up as soon as the bounds show it cannot be finished.
// The bounds: a line's open cells can take no more than the largest unused tiles, and no less than
// what the other open cells cannot take (so when every tile must be used, no less than the
// smallest); each open cell's number lies in what its two lines leave it; and there must be
// cells for the large tiles that have to go somewhere, and large tiles for the cells that need
// them. Given prices, the moves a branch allows must also cover the prices' bound over its cells
// as they stand, each open one at the cheapest number its range leaves.
class Searcher {
  public:
    Searcher(const SolverBoard& p, Budget& budget, const Values& guide);

    // Prices whose bound every branch must also stay within; none by default.
    void UsePrices(const PriceBound* prices) { prices_ = prices; }

    const Values& Result() const { return value_; }

    // The fewest placed tiles that must move, as far as the lines tell one by one; kImpossible
    // when no tiles in the play area could meet them.
    int LowerBound();

    // An arrangement that moves at most `moves` of the placed tiles and gives every cell not open
    // the number it has in `values`. A moved tile does not come back to its own cell: keeping it
    // is the other branch. Given prices, they alone choose the tile to decide next: the one whose
    // keeping or moving they are surest of, tried their way first.
    Search Within(const Values& values, const std::array<bool, kMaxCells>& open, int moves);

    // Any arrangement at all, the placed tiles as free as the parked ones.
    Search Anything();

  private:
    static constexpr int kOpen = -1;

    void Reset();

    bool Unused(int n) const { return n == 0 || (IsTileNumber(n) && unused_[n] > 0); }

    void Assign(int i, int n);

    void Unassign(int i);

    // most_[k]: the largest sum k open cells can take from the unused tiles (the rest take 0).
    void CountMost();

    // The least sum k open cells can take: what the other open cells cannot.
    int Least(int k) const { return std::max(0, totalLeft_ - most_[totalOpen_ - k]); }

    // Whether the open cells can still be filled, as far as the bounds tell; leaves each open
    // cell's range in low_ and high_ for the fill.
    bool Feasible();

    struct LineNeeds {
        int moves = 0;           // how many of the undecided placed tiles must move at least
        int cell = -1;           // the one to decide next, -1 when all are decided
        bool moveFirst = false;  // whether moving it is the likelier choice
    };

    // The undecided placed tiles of one line, by number; a stray one must move whatever happens.
    struct LineTiles {
        std::array<int, kTileNumbers> count{};
        int tiles = 0;
        int sum = 0;
        int strays = 0;
    };

    // In each line, the fewest of its undecided placed tiles whose moving lets the rest fit: the
    // kept ones' sum, between that of the smallest and of the largest that many, must leave a need
    // the line's other open cells can take. Rows and columns each give a bound; the larger holds.
    // The tile to decide next is one of the line that needs the most moves: its largest when the
    // line is overfull, else its smallest; with no line in need, the first in fill order. Given
    // prices, the one they are surest of, whatever the lines.
    LineNeeds Needs();

    // The fewest of a line's undecided tiles that must move, and whether the line is overfull
    // with all of them kept. Moving the m smallest leaves the largest sum the kept ones can have,
    // moving the m largest the smallest.
    int LineMoves(const LineTiles& t, int left, int open, bool& over) const;

    // Decides whether each placed tile stays or moves, in the order Needs gives, then fills the
    // open cells.
    bool Choose(int moved);

    bool StartFill();

    bool Try(size_t k, int i, int n);

    // Fills the open cells, the one its lines leave the fewest numbers first (the first in fill
    // order of those), each with the guide's number first, then from the largest its range
    // allows down.
    bool Fill(size_t k);

    // Whether the prices' bound over the cells as they stand, each open one at its cheapest number
    // in its range, leaves room for the moves this search allows.
    bool WithinPrices() const;

    // How much cheaper the prices find moving cell i's tile than keeping it.
    int64_t MoveGain(int i) const;

    const SolverBoard& p_;
    Budget& budget_;
    const PriceBound* prices_ = nullptr;
    bool priced_ = false;  // while a search within a count of moves runs
    const Values guide_;
    const uint64_t cells_;
    Values order_{};
    std::vector<int> openOrder_;
    int moves_ = 0;
    int undecided_ = 0;
    Values value_{};
    Values unusable_{};  // the number a moved tile's cell may not take: its own
    std::array<bool, kMaxCells> decided_{};
    std::array<int, kMaxAreaSide> rowLeft_{};
    std::array<int, kMaxAreaSide> columnLeft_{};
    std::array<int, kMaxAreaSide> rowOpen_{};
    std::array<int, kMaxAreaSide> columnOpen_{};
    std::array<int, kTileNumbers> unused_{};
    int unusedSum_ = 0;
    int totalLeft_ = 0;
    int totalOpen_ = 0;
    std::array<int, kMaxCells + 1> most_{};
    Values low_{};
    Values high_{};
};

}  // namespace tessaly::solver
