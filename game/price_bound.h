#pragma once

#include <array>
#include <cstdint>

#include "game/solver_board.h"

namespace tessaly::solver {

// A lower bound on the placed tiles that must move, from prices: each line's sum and each tile
// number's supply gets a price, and then every cell alone takes the number that costs it least
// (a move counts 1, a number n in a line costs n times the line's price, a tile of n its price).
// Whatever the prices, the cells' least costs added up, plus the lines' sums and less the tiles
// at their prices, never exceed the moves of any arrangement: that holds even for cells that
// hold blends of numbers, so the bound is at most that of blends, and the search for prices
// climbs towards it. Lines alone miss what the tiles of one number can do for a row and a column
// at once; the prices see it. When the tiles add up to the clues, every one of them must be used
// and a number's price may fall below 0. Every figure is a whole number in units of 1/kScale, so
// that the bound is the same on every machine.
class PriceBound {
  public:
    static constexpr int64_t kScale = 1 << 12;

    explicit PriceBound(const SolverBoard& p);

    // Climbs towards better prices for at most `rounds` rounds, each one look at every number of
    // every cell, spent from the budget; stops once the bound reaches `enough`. Returns the bound.
    int Climb(Budget& budget, int rounds, int enough);

    // The bound at the best prices with every row's sum (or every column's) kept as it is and
    // only the other lines' priced: each row then takes its cheapest whole numbers that meet its
    // sum, so a row that needs two moves counts two, where the prices alone may count a fraction.
    // Spent from the budget: every sum of every cell's numbers; 0 when it is spent.
    int LinesKept(bool rows, Budget& budget) const;

    // What cell i adds to the bound at the best prices when it takes number n, and the least it
    // adds over all numbers but its own placed tile's (when it moves). The bound of a partial
    // decision is Base() plus what its cells add, in units of 1/kScale.
    int64_t Cost(int i, int n) const { return cost_[i][n]; }
    int64_t LeastMoved(int i) const { return leastMoved_[i]; }
    int64_t Base() const { return base_; }
    // Cell i's numbers from the cheapest at the best prices to the dearest.
    const std::array<int8_t, kTileNumbers>& ByCost(int i) const { return byCost_[i]; }

    // The fewest whole moves a scaled bound proves.
    static int Moves(int64_t scaled) {
        if (scaled <= 0) return 0;
        return static_cast<int>((scaled + kScale - 1) / kScale);
    }

  private:
    // The bound at the current prices; leaves each cell's cheapest number in pick_.
    int64_t Evaluate();

    void KeepBest();

    const SolverBoard& p_;
    std::array<int64_t, kMaxAreaSide> rowPrice_{};
    std::array<int64_t, kMaxAreaSide> columnPrice_{};
    std::array<int64_t, kTileNumbers> tilePrice_{};  // 0 for the number 0: it needs no tile
    std::array<int, kMaxCells> pick_{};
    int64_t best_ = 0;

    std::array<std::array<int64_t, kTileNumbers>, kMaxCells> cost_{};
    std::array<int64_t, kMaxCells> leastMoved_{};
    std::array<std::array<int8_t, kTileNumbers>, kMaxCells> byCost_{};
    int64_t base_ = 0;
};

}  // namespace tessaly::solver
