#include "game/price_bound.h"

#include <algorithm>
#include <limits>

namespace tessaly::solver {
namespace {

// The climb's step: the share of the way to the target that the direction would cover, in 64ths,
// cut to two thirds whenever this many rounds in a row bring no better bound.
constexpr int64_t kFirstStep = 128;
constexpr int64_t kStepUnit = 64;
constexpr int kPatience = 10;
// A direction is kept in 16ths of a slope.
constexpr int64_t kDirectionUnit = 16;

}  // namespace

PriceBound::PriceBound(const SolverBoard& p) : p_(p) {
    best_ = Evaluate();
    KeepBest();
}

int64_t PriceBound::Evaluate() {
    int64_t bound = 0;
    for (int r = 0; r < p_.height; ++r)
        bound += rowPrice_[r] * p_.rowSum[r];
    for (int c = 0; c < p_.width; ++c)
        bound += columnPrice_[c] * p_.columnSum[c];
    for (int n = 1; n < kTileNumbers; ++n)
        bound -= tilePrice_[n] * p_.tiles[n];
    for (int i = 0; i < p_.Cells(); ++i) {
        const int64_t price = rowPrice_[p_.Row(i)] + columnPrice_[p_.Column(i)];
        const int own = p_.placed[i];
        int64_t least = std::numeric_limits<int64_t>::max();
        for (int n = 0; n < kTileNumbers; ++n) {
            const int64_t cost =
                (own != kNoTile && own != n ? kScale : 0) - price * n + tilePrice_[n];
            if (cost < least) least = cost, pick_[i] = n;
        }
        bound += least;
    }
    return bound;
}

void PriceBound::KeepBest() {
    base_ = 0;
    for (int r = 0; r < p_.height; ++r)
        base_ += rowPrice_[r] * p_.rowSum[r];
    for (int c = 0; c < p_.width; ++c)
        base_ += columnPrice_[c] * p_.columnSum[c];
    for (int n = 1; n < kTileNumbers; ++n)
        base_ -= tilePrice_[n] * p_.tiles[n];
    for (int i = 0; i < p_.Cells(); ++i) {
        const int64_t price = rowPrice_[p_.Row(i)] + columnPrice_[p_.Column(i)];
        const int own = p_.placed[i];
        leastMoved_[i] = std::numeric_limits<int64_t>::max();
        for (int n = 0; n < kTileNumbers; ++n) {
            cost_[i][n] = (own != kNoTile && own != n ? kScale : 0) - price * n + tilePrice_[n];
            if (n != own) leastMoved_[i] = std::min(leastMoved_[i], cost_[i][n]);
            byCost_[i][n] = static_cast<int8_t>(n);
        }
        std::stable_sort(byCost_[i].begin(), byCost_[i].end(),
                         [&](int8_t a, int8_t b) { return cost_[i][a] < cost_[i][b]; });
    }
}

int PriceBound::LinesKept(bool rows, Budget& budget) const {
    const int lines = rows ? p_.height : p_.width;
    const int along = rows ? p_.width : p_.height;
    if (!budget.Spend(static_cast<uint64_t>(p_.Cells()) * kTileNumbers * 6)) return 0;
    int64_t bound = base_;
    for (int line = 0; line < lines; ++line) {
        const int sum = rows ? p_.rowSum[line] : p_.columnSum[line];
        const int64_t price = rows ? rowPrice_[line] : columnPrice_[line];
        bound -= price * sum;
        // cheapest[s]: the least the line's first cells add, their numbers making up s.
        constexpr int64_t kNever = std::numeric_limits<int64_t>::max() / 4;
        std::array<int64_t, (kTileNumbers - 1) * kMaxAreaSide + 1> cheapest;
        cheapest.fill(kNever);
        cheapest[0] = 0;
        for (int k = 0; k < along; ++k) {
            const int i = rows ? line * p_.width + k : k * p_.width + line;
            std::array<int64_t, (kTileNumbers - 1) * kMaxAreaSide + 1> next;
            next.fill(kNever);
            for (int s = 0; s <= sum; ++s) {
                if (cheapest[s] == kNever) continue;
                for (int n = 0; n < kTileNumbers && s + n <= sum; ++n)
                    next[s + n] = std::min(next[s + n], cheapest[s] + cost_[i][n] + price * n);
            }
            cheapest = next;
        }
        if (cheapest[sum] == kNever) return kImpossible;
        bound += cheapest[sum];
    }
    return Moves(bound);
}

int PriceBound::Climb(Budget& budget, int rounds, int enough) {
    const uint64_t cost = static_cast<uint64_t>(p_.Cells()) * kTileNumbers / 3;
    const int64_t target = static_cast<int64_t>(enough) * kScale;
    const int lines = p_.height + p_.width;
    const int prices = lines + kTileNumbers;
    // Rows, then columns, then tile numbers, as one vector of prices.
    auto price = [&](int k) -> int64_t& {
        if (k < p_.height) return rowPrice_[k];
        if (k < lines) return columnPrice_[k - p_.height];
        return tilePrice_[k - lines];
    };
    std::array<int64_t, kMaxLines + kTileNumbers> best{};
    // When the tiles add up to the clues, every one of them must be used, and a tile number's
    // price may fall below 0.
    int64_t tiles = 0;
    int64_t sums = 0;
    for (int n = 1; n < kTileNumbers; ++n)
        tiles += n * p_.tiles[n];
    for (int r = 0; r < p_.height; ++r)
        sums += p_.rowSum[r];
    const bool everyTile = tiles == sums;
    for (int k = 0; k < prices; ++k)
        best[k] = price(k);
    std::array<int64_t, kMaxLines + kTileNumbers> direction{};
    int64_t step = kFirstStep;
    int stale = 0;
    int64_t bound = best_;
    for (int round = 0; round < rounds && Moves(best_) < enough && step > 0; ++round) {
        // The slope: how far each line's cheapest numbers miss its sum, and each number's
        // cheapest cells its supply.
        std::array<int64_t, kMaxLines + kTileNumbers> slope{};
        for (int r = 0; r < p_.height; ++r)
            slope[r] = p_.rowSum[r];
        for (int c = 0; c < p_.width; ++c)
            slope[p_.height + c] = p_.columnSum[c];
        for (int n = 1; n < kTileNumbers; ++n)
            slope[lines + n] = -p_.tiles[n];
        for (int i = 0; i < p_.Cells(); ++i) {
            slope[p_.Row(i)] -= pick_[i];
            slope[p_.height + p_.Column(i)] -= pick_[i];
            if (pick_[i] > 0) ++slope[lines + pick_[i]];
        }
        bool level = true;
        for (int k = 0; k < prices; ++k) {
            if (k >= lines && !everyTile && tilePrice_[k - lines] == 0 && slope[k] < 0)
                slope[k] = 0;
            level = level && slope[k] == 0;
        }
        // The cheapest numbers meet every line and leave no tile short: no price can do better.
        if (level) break;
        if (!budget.Spend(cost)) break;
        // Half the new slope and half the last direction, which steadies the climb along a ridge.
        int64_t length = 0;
        for (int k = 0; k < prices; ++k) {
            direction[k] = (slope[k] * kDirectionUnit + direction[k]) / 2;
            length += direction[k] * direction[k];
        }
        if (length == 0) break;
        const int64_t gap = std::max<int64_t>(target - bound, kScale / 4);
        for (int k = 0; k < prices; ++k) {
            price(k) += step * gap * direction[k] * kDirectionUnit / (kStepUnit * length);
            if (k >= lines && !everyTile) price(k) = std::max<int64_t>(0, price(k));
        }
        bound = Evaluate();
        if (bound > best_) {
            best_ = bound;
            for (int k = 0; k < prices; ++k)
                best[k] = price(k);
            stale = 0;
        } else if (++stale >= kPatience) {
            step = step * 2 / 3;
            stale = 0;
            // Back to the best prices, to climb from there with shorter steps.
            for (int k = 0; k < prices; ++k)
                price(k) = best[k];
            direction.fill(0);
            bound = Evaluate();
        }
    }
    for (int k = 0; k < prices; ++k)
        price(k) = best[k];
    Evaluate();
    KeepBest();
    return Moves(best_);
}

}  // namespace tessaly::solver
