#include "game/exact_search.h"

#include <algorithm>
#include <array>
#include <limits>

namespace tessaly::solver {
namespace {

// The order in which the depth-first search fills cells: the first row, then the rest of the
// first column, the rest of the second row, the rest of the second column, and so on, so that a
// row and a column are completed in turn and the last open cell of each is forced by its sum.
Values FillOrder(int width, int height) {
    Values order{};
    std::array<bool, kMaxCells> taken{};
    int n = 0;
    auto take = [&](int i) {
        if (!taken[i]) taken[i] = true, order[n++] = i;
    };
    for (int k = 0; k < std::max(width, height); ++k) {
        for (int c = 0; k < height && c < width; ++c)
            take(k * width + c);
        for (int r = 0; k < width && r < height; ++r)
            take(r * width + k);
    }
    return order;
}

}  // namespace

Searcher::Searcher(const SolverBoard& p, Budget& budget, const Values& guide)
    : p_(p), budget_(budget), guide_(guide), cells_(static_cast<uint64_t>(p.Cells())) {
    order_ = FillOrder(p.width, p.height);
}

int Searcher::LowerBound() {
    Reset();
    return Feasible() ? Needs().moves : kImpossible;
}

Search Searcher::Within(const Values& values, const std::array<bool, kMaxCells>& open, int moves) {
    Reset();
    moves_ = moves;
    priced_ = prices_ != nullptr;
    undecided_ = 0;
    int moved = 0;
    for (int i = 0; i < p_.Cells(); ++i) {
        if (open[i]) {
            undecided_ += p_.placed[i] != kNoTile ? 1 : 0;
            continue;
        }
        if (!Unused(values[i])) return Search::None;
        Assign(i, values[i]);
        decided_[i] = true;
        moved += p_.placed[i] != kNoTile && p_.placed[i] != values[i] ? 1 : 0;
    }
    const bool found = moved <= moves && Feasible() && Choose(moved);
    return found ? Search::Found : budget_.Spent() ? Search::OutOfBudget : Search::None;
}

Search Searcher::Anything() {
    Reset();
    decided_.fill(true);
    const bool found = StartFill();
    return found ? Search::Found : budget_.Spent() ? Search::OutOfBudget : Search::None;
}

void Searcher::Reset() {
    priced_ = false;
    value_.fill(kOpen);
    unusable_.fill(kNoTile);
    decided_.fill(false);
    rowLeft_ = p_.rowSum;
    columnLeft_ = p_.columnSum;
    rowOpen_.fill(p_.width);
    columnOpen_.fill(p_.height);
    unused_ = p_.tiles;
    unusedSum_ = 0;
    for (int n = 1; n < kTileNumbers; ++n)
        unusedSum_ += n * unused_[n];
    totalLeft_ = 0;
    for (int r = 0; r < p_.height; ++r)
        totalLeft_ += p_.rowSum[r];
    totalOpen_ = p_.Cells();
}

void Searcher::Assign(int i, int n) {
    value_[i] = n;
    rowLeft_[p_.Row(i)] -= n;
    columnLeft_[p_.Column(i)] -= n;
    --rowOpen_[p_.Row(i)];
    --columnOpen_[p_.Column(i)];
    totalLeft_ -= n;
    --totalOpen_;
    if (n > 0) --unused_[n], unusedSum_ -= n;
}

void Searcher::Unassign(int i) {
    const int n = value_[i];
    value_[i] = kOpen;
    rowLeft_[p_.Row(i)] += n;
    columnLeft_[p_.Column(i)] += n;
    ++rowOpen_[p_.Row(i)];
    ++columnOpen_[p_.Column(i)];
    totalLeft_ += n;
    ++totalOpen_;
    if (n > 0) ++unused_[n], unusedSum_ += n;
}

void Searcher::CountMost() {
    int k = 0;
    int sum = 0;
    most_[0] = 0;
    for (int n = kTileNumbers - 1; n > 0 && k < totalOpen_; --n) {
        for (int left = unused_[n]; left > 0 && k < totalOpen_; --left) {
            sum += n;
            most_[++k] = sum;
        }
    }
    while (k < totalOpen_)
        most_[++k] = sum;
}

bool Searcher::Feasible() {
    CountMost();
    if (totalLeft_ > most_[totalOpen_]) return false;
    std::array<int, kMaxAreaSide + 1> least{};
    for (int k = 0; k <= std::min(kMaxAreaSide, totalOpen_); ++k)
        least[k] = Least(k);
    // What a line leaves one of its open cells: at most its need less the least the others
    // take, at least its need less the most they take.
    std::array<int, kMaxLines> lineHigh{};
    std::array<int, kMaxLines> lineLow{};
    for (int line = 0; line < p_.height + p_.width; ++line) {
        const bool row = line < p_.height;
        const int left = row ? rowLeft_[line] : columnLeft_[line - p_.height];
        const int open = row ? rowOpen_[line] : columnOpen_[line - p_.height];
        if (left > most_[open] || left < least[open]) return false;
        if (open == 0) continue;
        lineHigh[line] = left - least[open - 1];
        lineLow[line] = left - most_[open - 1];
    }
    std::array<int, kTileNumbers> highs{};
    std::array<int, kTileNumbers> lows{};
    for (int i = 0; i < p_.Cells(); ++i) {
        if (value_[i] != kOpen) continue;
        const int r = p_.Row(i);
        const int c = p_.height + p_.Column(i);
        const int high = std::min({kTileNumbers - 1, lineHigh[r], lineHigh[c]});
        const int low = std::max({0, lineLow[r], lineLow[c]});
        if (low > high) return false;
        low_[i] = low;
        high_[i] = high;
        ++highs[high];
        ++lows[low];
    }
    // The prices' bound looks at every cell once more.
    if (priced_ && (!budget_.Spend(cells_ / 2) || !WithinPrices())) return false;
    // The unused tiles that stay unused sum to the slack, so few large ones can be among them.
    const int slack = unusedSum_ - totalLeft_;
    int cellsHigh = 0;
    int cellsLow = 0;
    int tiles = 0;
    for (int n = kTileNumbers - 1; n > 0; --n) {
        cellsHigh += highs[n];
        cellsLow += lows[n];
        tiles += unused_[n];
        if (cellsLow > tiles || tiles - slack / n > cellsHigh) return false;
    }
    return true;
}

bool Searcher::WithinPrices() const {
    int64_t bound = prices_->Base();
    for (int i = 0; i < p_.Cells(); ++i) {
        if (value_[i] != kOpen) {
            bound += prices_->Cost(i, value_[i]);
            continue;
        }
        bool any = false;
        for (const int n : prices_->ByCost(i)) {
            if (n < low_[i] || n > high_[i] || n == unusable_[i] || !Unused(n)) continue;
            bound += prices_->Cost(i, n);
            any = true;
            break;
        }
        if (!any) return false;
    }
    return PriceBound::Moves(bound) <= moves_;
}

Searcher::LineNeeds Searcher::Needs() {
    CountMost();
    std::array<LineTiles, kMaxLines> lines{};
    for (int i = 0; i < p_.Cells(); ++i) {
        if (value_[i] != kOpen || decided_[i] || p_.placed[i] == kNoTile) continue;
        for (const int line : {p_.Row(i), p_.height + p_.Column(i)}) {
            LineTiles& t = lines[line];
            if (!IsTileNumber(p_.placed[i])) {
                ++t.strays;
                continue;
            }
            ++t.count[p_.placed[i]];
            ++t.tiles;
            t.sum += p_.placed[i];
        }
    }
    int rows = 0;
    int columns = 0;
    int neediest = -1;
    int most = 0;
    bool overfull = false;
    for (int line = 0; line < p_.height + p_.width; ++line) {
        const bool row = line < p_.height;
        const int left = row ? rowLeft_[line] : columnLeft_[line - p_.height];
        const int open = row ? rowOpen_[line] : columnOpen_[line - p_.height];
        bool over = false;
        const int moves = LineMoves(lines[line], left, open, over);
        if (moves == kImpossible) return {kImpossible, -1, false};
        (row ? rows : columns) += moves;
        if (moves > most) most = moves, neediest = line, overfull = over;
    }
    LineNeeds needs;
    needs.moves = std::max(rows, columns);
    needs.moveFirst = neediest >= 0;
    if (priced_) {
        // The tile whose keeping or moving the prices are surest of, in the way they lean.
        int64_t surest = -1;
        for (int i = 0; i < p_.Cells(); ++i) {
            if (value_[i] != kOpen || decided_[i] || p_.placed[i] == kNoTile) continue;
            const int64_t gain = MoveGain(i);
            const int64_t sure = gain < 0 ? -gain : gain;
            if (sure > surest) surest = sure, needs.cell = i, needs.moveFirst = gain > 0;
        }
        return needs;
    }
    for (int k = 0; k < p_.Cells(); ++k) {
        const int i = order_[k];
        if (value_[i] != kOpen || decided_[i] || p_.placed[i] == kNoTile) continue;
        if (neediest < 0) {
            needs.cell = i;
            break;
        }
        const bool inLine =
            neediest < p_.height ? p_.Row(i) == neediest : p_.Column(i) == neediest - p_.height;
        if (!inLine) continue;
        const int pick = needs.cell;
        if (pick < 0 || !IsTileNumber(p_.placed[i]) ||
            (overfull ? p_.placed[i] > p_.placed[pick] : p_.placed[i] < p_.placed[pick]))
            needs.cell = i;
        if (!IsTileNumber(p_.placed[i])) break;
    }
    return needs;
}

int64_t Searcher::MoveGain(int i) const {
    if (!IsTileNumber(p_.placed[i])) return std::numeric_limits<int64_t>::max();
    return prices_->Cost(i, p_.placed[i]) - prices_->LeastMoved(i);
}

int Searcher::LineMoves(const LineTiles& t, int left, int open, bool& over) const {
    const int free = open - t.tiles;  // the strays' cells are free: they must move
    over = t.sum > left - Least(free);
    int smallestMoved = 0;
    int largestMoved = 0;
    std::array<int, kTileNumbers> low = t.count;
    std::array<int, kTileNumbers> high = t.count;
    int small = 0;
    int large = kTileNumbers - 1;
    for (int moves = 0; moves <= t.tiles; ++moves) {
        const int cells = free + moves;
        if (t.sum - smallestMoved >= left - most_[cells] &&
            t.sum - largestMoved <= left - Least(cells))
            return t.strays + moves;
        if (moves == t.tiles) break;
        while (low[small] == 0)
            ++small;
        --low[small];
        smallestMoved += small;
        while (high[large] == 0)
            --large;
        --high[large];
        largestMoved += large;
    }
    return kImpossible;
}

bool Searcher::Choose(int moved) {
    const LineNeeds needs = Needs();
    if (moved + needs.moves > moves_) return false;
    if (needs.cell < 0) return StartFill();
    const int i = needs.cell;
    const int tile = p_.placed[i];
    decided_[i] = true;
    --undecided_;
    for (const bool move : {needs.moveFirst, !needs.moveFirst}) {
        if (move) {
            if (moved == moves_ || !budget_.Spend(2 * cells_)) continue;
            unusable_[i] = tile;
            if (Feasible() && Choose(moved + 1)) return true;
            unusable_[i] = kNoTile;
        } else {
            if (!IsTileNumber(tile) || tile > rowLeft_[p_.Row(i)] ||
                tile > columnLeft_[p_.Column(i)] || !budget_.Spend(2 * cells_))
                continue;
            Assign(i, tile);
            if (Feasible() && Choose(moved)) return true;
            Unassign(i);
        }
    }
    decided_[i] = false;
    ++undecided_;
    return false;
}

bool Searcher::StartFill() {
    openOrder_.clear();
    for (int k = 0; k < p_.Cells(); ++k) {
        if (value_[order_[k]] == kOpen) openOrder_.push_back(order_[k]);
    }
    return Feasible() && Fill(0);
}

bool Searcher::Try(size_t k, int i, int n) {
    if (n == unusable_[i] || !Unused(n) || !budget_.Spend(cells_)) return false;
    Assign(i, n);
    if (Feasible() && Fill(k + 1)) return true;
    Unassign(i);
    return false;
}

bool Searcher::Fill(size_t k) {
    if (k == openOrder_.size()) return true;
    // The open cell with the fewest numbers left to it next, the first in fill order of those:
    // a cell its lines leave one number is filled at once, and a dead end shows early.
    size_t pick = k;
    for (size_t j = k + 1; j < openOrder_.size(); ++j) {
        const int c = openOrder_[j];
        if (high_[c] - low_[c] < high_[openOrder_[pick]] - low_[openOrder_[pick]]) pick = j;
    }
    std::swap(openOrder_[k], openOrder_[pick]);
    const int i = openOrder_[k];
    const int low = low_[i];
    const int high = high_[i];
    const int first = guide_[i];
    if (first >= low && first <= high && Try(k, i, first)) return true;
    for (int n = high; n >= low && !budget_.Spent(); --n) {
        if (n != first && Try(k, i, n)) return true;
    }
    return false;
}

}  // namespace tessaly::solver
