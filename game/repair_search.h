#pragma once

#include <cstdint>

#include "game/solver_board.h"

namespace tessaly::solver {

// A local search from a full assignment of the board's tiles towards one that meets every clue:
// each step swaps the numbers of two cells, or trades a cell's tile for an unused one (or for
// none, a 0), taking the move that lowers the score the most. The score counts the clues'
// shortfalls and excesses twice, and when placed tiles may move, each one that has once. The
// cells looked at are those of one line that misses its clue, picked at random, or once every
// line is met, the placed tiles that have moved. A cell just changed waits a few steps before it
// changes again, unless that gives the best state yet, so that the search walks on from a state
// no single move improves. The generator has a fixed seed: a board always gives the same search.
class Repairer {
  public:
    Repairer(const SolverBoard& p, Budget& budget, bool placedMayMove);

    // Starts from the placed tiles in their cells, the guide's numbers where tiles for them are
    // left, and the other tiles on the cells left, the largest first, each on the one whose lines
    // lack the most, while any lacks something.
    void Start(const Values& guide);

    // Searches until an arrangement that meets every clue and moves at most `enough` placed tiles
    // is found, or the steps are spent; true when one meeting every clue was found at all.
    bool Run(int enough);

    const Values& Best() const { return best_; }

  private:
    static constexpr int kMissWeight = 2;

    bool Walk(int enough, uint64_t until, uint64_t steps);

    int Score() const { return kMissWeight * misses_ + moved_; }
    int Moved(int i, int n) const { return p_.placed[i] != kNoTile && p_.placed[i] != n ? 1 : 0; }

    void Take(int i, int n);

    void Recount();

    // Cell i's number grows by d: its row's and column's misses change.
    void Shift(int i, int d);

    // Cell i takes number n, trading its tile with the unused ones.
    void Change(int i, int n);

    void Swap(int i, int j);

    // How the misses change when cell i grows by d and cell j (unless -1) shrinks by d.
    int MissDelta(int i, int j, int d) const;

    uint32_t Random() {  // xorshift: the same sequence everywhere
        seed_ ^= seed_ << 13;
        seed_ ^= seed_ >> 17;
        seed_ ^= seed_ << 5;
        return seed_;
    }

    bool Step();

    const SolverBoard& p_;
    Budget& budget_;
    const bool placedMayMove_;
    Values value_{};
    Values best_{};
    std::array<bool, kMaxCells> frozen_{};
    std::array<int, kMaxCells> wait_{};
    std::array<int, kTileNumbers> pool_{};
    std::array<int, kMaxAreaSide> rowMiss_{};  // each line's sum less its clue's
    std::array<int, kMaxAreaSide> columnMiss_{};
    int misses_ = 0;
    int moved_ = 0;
    int bestMisses_ = 0;
    int bestScore_ = 0;
    int step_ = 0;
    uint32_t seed_ = 2463534242u;
};

}  // namespace tessaly::solver
