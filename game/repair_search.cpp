#include "game/repair_search.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>

namespace tessaly::solver {
namespace {

// Steps of each local search at most, and the share of the budget each may take: the rest is the
// depth-first search's.
constexpr uint64_t kRepairSteps = 1000;
constexpr uint64_t kRepairShare = 4;
// The budget counts work in cells looked at: a node of the depth-first search that fills a cell
// bounds every open cell, one that decides a placed tile also every line; a move the local
// search weighs is worth a few cells.
constexpr uint64_t kCellsPerMove = 4;

}  // namespace

Repairer::Repairer(const SolverBoard& p, Budget& budget, bool placedMayMove)
    : p_(p), budget_(budget), placedMayMove_(placedMayMove) {}

void Repairer::Start(const Values& guide) {
    pool_ = p_.tiles;
    value_.fill(0);
    std::array<bool, kMaxCells> set{};
    for (int i = 0; i < p_.Cells(); ++i) {
        frozen_[i] = !placedMayMove_ && IsTileNumber(p_.placed[i]);
        if (IsTileNumber(p_.placed[i])) Take(i, p_.placed[i]), set[i] = true;
    }
    for (int i = 0; i < p_.Cells(); ++i) {
        const int n = guide[i];
        if (!set[i] && IsTileNumber(n) && (n == 0 || pool_[n] > 0)) Take(i, n), set[i] = true;
    }
    Recount();
    for (int n = kTileNumbers - 1; n > 0; --n) {
        while (pool_[n] > 0) {
            int best = -1;
            int bestNeed = std::numeric_limits<int>::min();
            for (int i = 0; i < p_.Cells(); ++i) {
                const int need = -rowMiss_[p_.Row(i)] - columnMiss_[p_.Column(i)];
                if (!set[i] && need > bestNeed) bestNeed = need, best = i;
            }
            if (best < 0 || bestNeed <= 0) break;
            Change(best, n);
            set[best] = true;
        }
    }
    best_ = value_;
    bestMisses_ = misses_;
    bestScore_ = Score();
}

bool Repairer::Run(int enough) {
    return Walk(enough, budget_.Used() + budget_.Limit() / kRepairShare, kRepairSteps);
}

bool Repairer::Walk(int enough, uint64_t until, uint64_t steps) {
    for (uint64_t k = 0; k < steps && budget_.Used() < until; ++k) {
        if (misses_ == 0 && moved_ <= enough) break;
        if (budget_.Spent() || !Step()) break;
    }
    return bestMisses_ == 0;
}

void Repairer::Take(int i, int n) {
    value_[i] = n;
    if (n > 0) --pool_[n];
}

void Repairer::Recount() {
    rowMiss_.fill(0);
    columnMiss_.fill(0);
    for (int i = 0; i < p_.Cells(); ++i) {
        rowMiss_[p_.Row(i)] += value_[i];
        columnMiss_[p_.Column(i)] += value_[i];
    }
    misses_ = 0;
    for (int r = 0; r < p_.height; ++r) {
        rowMiss_[r] -= p_.rowSum[r];
        misses_ += std::abs(rowMiss_[r]);
    }
    for (int c = 0; c < p_.width; ++c) {
        columnMiss_[c] -= p_.columnSum[c];
        misses_ += std::abs(columnMiss_[c]);
    }
    moved_ = 0;
    for (int i = 0; i < p_.Cells(); ++i)
        moved_ += Moved(i, value_[i]);
}

void Repairer::Shift(int i, int d) {
    int& row = rowMiss_[p_.Row(i)];
    int& column = columnMiss_[p_.Column(i)];
    misses_ += std::abs(row + d) - std::abs(row) + std::abs(column + d) - std::abs(column);
    row += d;
    column += d;
}

void Repairer::Change(int i, int n) {
    if (value_[i] > 0) ++pool_[value_[i]];
    if (n > 0) --pool_[n];
    moved_ += Moved(i, n) - Moved(i, value_[i]);
    Shift(i, n - value_[i]);
    value_[i] = n;
}

void Repairer::Swap(int i, int j) {
    const int a = value_[i];
    const int b = value_[j];
    moved_ += Moved(i, b) + Moved(j, a) - Moved(i, a) - Moved(j, b);
    Shift(i, b - a);
    Shift(j, a - b);
    value_[i] = b;
    value_[j] = a;
}

int Repairer::MissDelta(int i, int j, int d) const {
    auto change = [](int miss, int by) { return std::abs(miss + by) - std::abs(miss); };
    const int ri = p_.Row(i);
    const int ci = p_.Column(i);
    if (j < 0) return change(rowMiss_[ri], d) + change(columnMiss_[ci], d);
    const int rj = p_.Row(j);
    const int cj = p_.Column(j);
    int delta = 0;
    if (ri != rj) delta += change(rowMiss_[ri], d) + change(rowMiss_[rj], -d);
    if (ci != cj) delta += change(columnMiss_[ci], d) + change(columnMiss_[cj], -d);
    return delta;
}

bool Repairer::Step() {
    ++step_;
    std::array<int, kMaxCells> focus{};
    int focused = 0;
    if (misses_ > 0) {
        int lines = 0;
        int line = 0;
        for (int k = 0; k < p_.height + p_.width; ++k) {
            const int miss = k < p_.height ? rowMiss_[k] : columnMiss_[k - p_.height];
            if (miss != 0 && Random() % static_cast<uint32_t>(++lines) == 0) line = k;
        }
        for (int i = 0; i < p_.Cells(); ++i) {
            if (line < p_.height ? p_.Row(i) == line : p_.Column(i) == line - p_.height)
                focus[focused++] = i;
        }
    } else {
        for (int i = 0; i < p_.Cells(); ++i) {
            if (Moved(i, value_[i])) focus[focused++] = i;
        }
    }

    int bestDelta = std::numeric_limits<int>::max();
    int ties = 0;
    int moveI = -1;
    int moveJ = -1;  // a cell, or -1 - n for an unused tile n
    const int score = Score();
    uint64_t weighed = 0;
    auto consider = [&](int i, int j, int delta, bool waiting) {
        ++weighed;
        if ((waiting && score + delta >= bestScore_) || delta > bestDelta) return;
        if (delta < bestDelta) bestDelta = delta, ties = 0;
        if (Random() % static_cast<uint32_t>(++ties) == 0) moveI = i, moveJ = j;
    };
    for (int f = 0; f < focused; ++f) {
        const int i = focus[f];
        if (frozen_[i]) continue;
        const bool waitingI = wait_[i] > step_;
        for (int j = 0; j < p_.Cells(); ++j) {
            if (j == i || frozen_[j] || value_[j] == value_[i]) continue;
            const int delta = kMissWeight * MissDelta(i, j, value_[j] - value_[i]) +
                              Moved(i, value_[j]) + Moved(j, value_[i]) - Moved(i, value_[i]) -
                              Moved(j, value_[j]);
            consider(i, j, delta, waitingI || wait_[j] > step_);
        }
        for (int n = 0; n < kTileNumbers; ++n) {
            if (n == value_[i] || (n > 0 && pool_[n] == 0)) continue;
            const int delta =
                kMissWeight * MissDelta(i, -1, n - value_[i]) + Moved(i, n) - Moved(i, value_[i]);
            consider(i, -1 - n, delta, waitingI);
        }
    }
    if (!budget_.Spend(kCellsPerMove * weighed + 1) || moveI < 0) return false;

    const int until = step_ + 2 + static_cast<int>(Random() % 3);
    wait_[moveI] = until;
    if (moveJ >= 0) {
        Swap(moveI, moveJ);
        wait_[moveJ] = until;
    } else {
        Change(moveI, -1 - moveJ);
    }
    if (misses_ < bestMisses_ || (misses_ == bestMisses_ && Score() < bestScore_)) {
        bestMisses_ = misses_;
        bestScore_ = Score();
        best_ = value_;
    }
    return true;
}

}  // namespace tessaly::solver
