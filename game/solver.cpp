#include "game/solver.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "game/board_check.h"

namespace tessaly {
namespace {

constexpr int kMaxSide = 8;
constexpr int kMaxCells = kMaxSide * kMaxSide;
constexpr int kMaxLines = 2 * kMaxSide;
constexpr int kNumbers = 10;  // tiles are numbered 0 to 9
constexpr int kNoTile = -1;
// A play-area tile whose number is no tile number (only a crafted board has one): it must move,
// and no line can use it.
constexpr int kStrayTile = 100;
// More moves than any board has tiles: the lines cannot be met whatever moves.
constexpr int kImpossible = 1000;

// Steps of each local search at most, and the share of the budget each may take: the rest is the
// depth-first search's.
constexpr uint64_t kRepairSteps = 1000;
constexpr uint64_t kRepairShare = 4;
// The budget counts work in cells looked at: a node of the depth-first search that fills a cell
// bounds every open cell, one that decides a placed tile also every line; a move the local
// search weighs is worth a few cells.
constexpr uint64_t kCellsPerMove = 4;

using Values = std::array<int, kMaxCells>;

bool IsTileNumber(int n) {
    return n >= 0 && n < kNumbers;
}

bool SpanFits(int first, int last) {
    return first >= 1 && last <= kBoardCells - 2 && last >= first && last - first < kMaxSide;
}

// The board as the searches see it: the play area's cells numbered row by row from 0, the sum
// each line must reach, and how many tiles of each number there are to arrange.
struct Puzzle {
    int width = 0;
    int height = 0;
    std::array<int, kMaxSide> rowSum{};
    std::array<int, kMaxSide> columnSum{};
    Values placed{};                    // the tile on each cell, or kNoTile
    Values answer{};                    // the dealt number, or kNoTile where it is none
    std::array<int, kNumbers> tiles{};  // every tile of the board, placed, parked or held
    bool answerUsable = false;          // the dealt answer meets every clue with these tiles

    std::array<int, kMaxCells> rowOf{};  // each cell's row and column, kept to spare a division
    std::array<int, kMaxCells> columnOf{};

    int Cells() const { return width * height; }
    int Row(int i) const { return rowOf[i]; }
    int Column(int i) const { return columnOf[i]; }
    int Placed() const {
        return static_cast<int>(std::count_if(placed.begin(), placed.begin() + Cells(),
                                              [](int n) { return n != kNoTile; }));
    }
};

// Whether the numbers meet every clue with tiles the board has.
bool MeetsClues(const Puzzle& p, const Values& values) {
    std::array<int, kMaxSide> rows{};
    std::array<int, kMaxSide> columns{};
    std::array<int, kNumbers> tiles{};
    for (int i = 0; i < p.Cells(); ++i) {
        if (!IsTileNumber(values[i])) return false;
        rows[p.Row(i)] += values[i];
        columns[p.Column(i)] += values[i];
        // A 0 needs no tile: the cell may stay empty.
        if (values[i] > 0 && ++tiles[values[i]] > p.tiles[values[i]]) return false;
    }
    for (int r = 0; r < p.height; ++r) {
        if (rows[r] != p.rowSum[r]) return false;
    }
    for (int c = 0; c < p.width; ++c) {
        if (columns[c] != p.columnSum[c]) return false;
    }
    return true;
}

// The puzzle of the board, or none when no tiles at all could meet its clues.
std::optional<Puzzle> ReadPuzzle(const BoardState& s) {
    if (!SpanFits(s.AreaX1, s.AreaX2) || !SpanFits(s.AreaY1, s.AreaY2)) return std::nullopt;
    Puzzle p;
    p.width = s.AreaX2 - s.AreaX1 + 1;
    p.height = s.AreaY2 - s.AreaY1 + 1;
    for (int i = 0; i < p.Cells(); ++i) {
        p.rowOf[i] = i / p.width;
        p.columnOf[i] = i % p.width;
    }
    int rows = 0;
    int columns = 0;
    for (int r = 0; r < p.height; ++r) {
        p.rowSum[r] = -s.Num(s.AreaX1 - 1, s.AreaY1 + r);
        if (p.rowSum[r] < 0 || p.rowSum[r] > (kNumbers - 1) * p.width) return std::nullopt;
        rows += p.rowSum[r];
    }
    for (int c = 0; c < p.width; ++c) {
        p.columnSum[c] = -s.Num(s.AreaX1 + c, s.AreaY1 - 1);
        if (p.columnSum[c] < 0 || p.columnSum[c] > (kNumbers - 1) * p.height) return std::nullopt;
        columns += p.columnSum[c];
    }
    if (rows != columns) return std::nullopt;

    for (int y = 0; y < kBoardCells; ++y) {
        for (int x = 0; x < kBoardCells; ++x) {
            if (s.Kind(x, y) == CellKind::Tile && IsTileNumber(s.Num(x, y))) ++p.tiles[s.Num(x, y)];
        }
    }
    if (s.Held && IsTileNumber(*s.Held)) ++p.tiles[*s.Held];

    for (int i = 0; i < p.Cells(); ++i) {
        const int x = s.AreaX1 + p.Column(i);
        const int y = s.AreaY1 + p.Row(i);
        p.placed[i] = kNoTile;
        if (s.Kind(x, y) == CellKind::Tile) {
            p.placed[i] = IsTileNumber(s.Num(x, y)) ? s.Num(x, y) : kStrayTile;
        }
        p.answer[i] = IsTileNumber(s.Ans(x, y)) ? s.Ans(x, y) : kNoTile;
    }
    p.answerUsable = MeetsClues(p, p.answer);
    return p;
}

int MovesOf(const Puzzle& p, const Values& values) {
    int moves = 0;
    for (int i = 0; i < p.Cells(); ++i) {
        if (p.placed[i] != kNoTile && p.placed[i] != values[i]) ++moves;
    }
    return moves;
}

Values FromArrangement(const BoardState& s, const Puzzle& p, const Arrangement& a) {
    Values values{};
    for (int i = 0; i < p.Cells(); ++i)
        values[i] = a.Num(s.AreaX1 + p.Column(i), s.AreaY1 + p.Row(i));
    return values;
}

Arrangement ToArrangement(const BoardState& s, const Puzzle& p, const Values& values) {
    Arrangement a;
    for (int i = 0; i < p.Cells(); ++i)
        a.Num(s.AreaX1 + p.Column(i), s.AreaY1 + p.Row(i)) = static_cast<int16_t>(values[i]);
    return a;
}

// The steps both searches take, counted against one limit.
class Budget {
  public:
    explicit Budget(uint64_t limit) : limit_(limit) {}
    bool Spend(uint64_t cost) {
        if (used_ + cost > limit_) {
            spent_ = true;
            return false;
        }
        used_ += cost;
        return true;
    }
    bool Spent() const { return spent_; }
    uint64_t Used() const { return used_; }
    uint64_t Limit() const { return limit_; }

  private:
    uint64_t limit_;
    uint64_t used_ = 0;
    bool spent_ = false;
};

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

enum class Search : uint8_t { Found, None, OutOfBudget };

// A depth-first search over the play area's cells, which keeps the sum each line still needs and
// the tiles still unused, and gives a branch up as soon as the bounds show it cannot be finished.
// The bounds: a line's open cells can take no more than the largest unused tiles, and no less than
// what the other open cells cannot take (so when every tile must be used, no less than the
// smallest); each open cell's number lies in what its two lines leave it; and there must be
// cells for the large tiles that have to go somewhere, and large tiles for the cells that need
// them.
class Searcher {
  public:
    Searcher(const Puzzle& p, Budget& budget, const Values& guide)
        : p_(p), budget_(budget), guide_(guide), cells_(static_cast<uint64_t>(p.Cells())) {
        order_ = FillOrder(p.width, p.height);
    }

    const Values& Result() const { return value_; }

    // The fewest placed tiles that must move, as far as the lines tell one by one; kImpossible
    // when no tiles in the play area could meet them.
    int LowerBound() {
        Reset();
        return Feasible() ? Needs().moves : kImpossible;
    }

    // An arrangement that moves exactly `moves` of the placed tiles, if one exists. A moved tile
    // does not come back to its own cell: that arrangement would move fewer.
    Search WithMoves(int moves) {
        Reset();
        moves_ = moves;
        undecided_ = p_.Placed();
        const bool found = Feasible() && Choose(0);
        return found ? Search::Found : budget_.Spent() ? Search::OutOfBudget : Search::None;
    }

    // Any arrangement at all, the placed tiles as free as the parked ones.
    Search Anything() {
        Reset();
        decided_.fill(true);
        const bool found = StartFill();
        return found ? Search::Found : budget_.Spent() ? Search::OutOfBudget : Search::None;
    }

  private:
    static constexpr int kOpen = -1;

    void Reset() {
        value_.fill(kOpen);
        unusable_.fill(kNoTile);
        decided_.fill(false);
        rowLeft_ = p_.rowSum;
        columnLeft_ = p_.columnSum;
        rowOpen_.fill(p_.width);
        columnOpen_.fill(p_.height);
        unused_ = p_.tiles;
        unusedSum_ = 0;
        for (int n = 1; n < kNumbers; ++n)
            unusedSum_ += n * unused_[n];
        totalLeft_ = 0;
        for (int r = 0; r < p_.height; ++r)
            totalLeft_ += p_.rowSum[r];
        totalOpen_ = p_.Cells();
    }

    bool Unused(int n) const { return n == 0 || (IsTileNumber(n) && unused_[n] > 0); }

    void Assign(int i, int n) {
        value_[i] = n;
        rowLeft_[p_.Row(i)] -= n;
        columnLeft_[p_.Column(i)] -= n;
        --rowOpen_[p_.Row(i)];
        --columnOpen_[p_.Column(i)];
        totalLeft_ -= n;
        --totalOpen_;
        if (n > 0) --unused_[n], unusedSum_ -= n;
    }

    void Unassign(int i) {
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

    // most_[k]: the largest sum k open cells can take from the unused tiles (the rest take 0).
    void CountMost() {
        int k = 0;
        int sum = 0;
        most_[0] = 0;
        for (int n = kNumbers - 1; n > 0 && k < totalOpen_; --n) {
            for (int left = unused_[n]; left > 0 && k < totalOpen_; --left) {
                sum += n;
                most_[++k] = sum;
            }
        }
        while (k < totalOpen_)
            most_[++k] = sum;
    }

    // The least sum k open cells can take: what the other open cells cannot.
    int Least(int k) const { return std::max(0, totalLeft_ - most_[totalOpen_ - k]); }

    // Whether the open cells can still be filled, as far as the bounds tell; leaves each open
    // cell's range in low_ and high_ for the fill.
    bool Feasible() {
        CountMost();
        if (totalLeft_ > most_[totalOpen_]) return false;
        std::array<int, kMaxSide + 1> least{};
        for (int k = 0; k <= std::min(kMaxSide, totalOpen_); ++k)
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
        std::array<int, kNumbers> highs{};
        std::array<int, kNumbers> lows{};
        for (int i = 0; i < p_.Cells(); ++i) {
            if (value_[i] != kOpen) continue;
            const int r = p_.Row(i);
            const int c = p_.height + p_.Column(i);
            const int high = std::min({kNumbers - 1, lineHigh[r], lineHigh[c]});
            const int low = std::max({0, lineLow[r], lineLow[c]});
            if (low > high) return false;
            low_[i] = low;
            high_[i] = high;
            ++highs[high];
            ++lows[low];
        }
        // The unused tiles that stay unused sum to the slack, so few large ones can be among them.
        const int slack = unusedSum_ - totalLeft_;
        int cellsHigh = 0;
        int cellsLow = 0;
        int tiles = 0;
        for (int n = kNumbers - 1; n > 0; --n) {
            cellsHigh += highs[n];
            cellsLow += lows[n];
            tiles += unused_[n];
            if (cellsLow > tiles || tiles - slack / n > cellsHigh) return false;
        }
        return true;
    }

    struct LineNeeds {
        int moves = 0;           // how many of the undecided placed tiles must move at least
        int cell = -1;           // the one to decide next, -1 when all are decided
        bool moveFirst = false;  // whether moving it is the likelier choice
    };

    // The undecided placed tiles of one line, by number; a stray one must move whatever happens.
    struct LineTiles {
        std::array<int, kNumbers> count{};
        int tiles = 0;
        int sum = 0;
        int strays = 0;
    };

    // In each line, the fewest of its undecided placed tiles whose moving lets the rest fit: the
    // kept ones' sum, between that of the smallest and of the largest that many, must leave a need
    // the line's other open cells can take. Rows and columns each give a bound; the larger holds.
    // The tile to decide next is one of the line that needs the most moves: its largest when the
    // line is overfull, else its smallest; with no line in need, the first in fill order.
    LineNeeds Needs() {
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

    // The fewest of a line's undecided tiles that must move, and whether the line is overfull
    // with all of them kept. Moving the m smallest leaves the largest sum the kept ones can have,
    // moving the m largest the smallest.
    int LineMoves(const LineTiles& t, int left, int open, bool& over) const {
        const int free = open - t.tiles;  // the strays' cells are free: they must move
        over = t.sum > left - Least(free);
        int smallestMoved = 0;
        int largestMoved = 0;
        std::array<int, kNumbers> low = t.count;
        std::array<int, kNumbers> high = t.count;
        int small = 0;
        int large = kNumbers - 1;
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

    // Decides whether each placed tile stays or moves, the one the lines need most first, then
    // fills the open cells.
    bool Choose(int moved) {
        const LineNeeds needs = Needs();
        if (moved + needs.moves > moves_ || moved + undecided_ < moves_) return false;
        if (needs.cell < 0) return StartFill();
        const int i = needs.cell;
        const int tile = p_.placed[i];
        decided_[i] = true;
        --undecided_;
        for (const bool move : {needs.moveFirst, !needs.moveFirst}) {
            if (move) {
                if (moved == moves_ || !budget_.Spend(2 * cells_)) continue;
                unusable_[i] = tile;
                if (Choose(moved + 1)) return true;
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

    bool StartFill() {
        openOrder_.clear();
        for (int k = 0; k < p_.Cells(); ++k) {
            if (value_[order_[k]] == kOpen) openOrder_.push_back(order_[k]);
        }
        return Feasible() && Fill(0);
    }

    bool Try(size_t k, int i, int n) {
        if (n == unusable_[i] || !Unused(n) || !budget_.Spend(cells_)) return false;
        Assign(i, n);
        if (Feasible() && Fill(k + 1)) return true;
        Unassign(i);
        return false;
    }

    // Fills the open cells in fill order, each with the guide's number first, then from the
    // largest its range allows down.
    bool Fill(size_t k) {
        if (k == openOrder_.size()) return true;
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

    const Puzzle& p_;
    Budget& budget_;
    const Values guide_;
    const uint64_t cells_;
    Values order_{};
    std::vector<int> openOrder_;
    int moves_ = 0;
    int undecided_ = 0;
    Values value_{};
    Values unusable_{};  // the number a moved tile's cell may not take: its own
    std::array<bool, kMaxCells> decided_{};
    std::array<int, kMaxSide> rowLeft_{};
    std::array<int, kMaxSide> columnLeft_{};
    std::array<int, kMaxSide> rowOpen_{};
    std::array<int, kMaxSide> columnOpen_{};
    std::array<int, kNumbers> unused_{};
    int unusedSum_ = 0;
    int totalLeft_ = 0;
    int totalOpen_ = 0;
    std::array<int, kMaxCells + 1> most_{};
    Values low_{};
    Values high_{};
};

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
    Repairer(const Puzzle& p, Budget& budget, bool placedMayMove)
        : p_(p), budget_(budget), placedMayMove_(placedMayMove) {}

    // Starts from the placed tiles in their cells, the guide's numbers where tiles for them are
    // left, and the other tiles on the cells left, the largest first, each on the one whose lines
    // lack the most, while any lacks something.
    void Start(const Values& guide) {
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
        for (int n = kNumbers - 1; n > 0; --n) {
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

    // Searches until an arrangement that meets every clue and moves at most `enough` placed tiles
    // is found, or the steps are spent; true when one meeting every clue was found at all.
    bool Run(int enough) {
        const uint64_t until = budget_.Used() + budget_.Limit() / kRepairShare;
        for (uint64_t k = 0; k < kRepairSteps && budget_.Used() < until; ++k) {
            if (misses_ == 0 && moved_ <= enough) break;
            if (budget_.Spent() || !Step()) break;
        }
        return bestMisses_ == 0;
    }

    const Values& Best() const { return best_; }

  private:
    static constexpr int kMissWeight = 2;

    int Score() const { return kMissWeight * misses_ + moved_; }
    int Moved(int i, int n) const { return p_.placed[i] != kNoTile && p_.placed[i] != n ? 1 : 0; }

    void Take(int i, int n) {
        value_[i] = n;
        if (n > 0) --pool_[n];
    }

    void Recount() {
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

    // Cell i's number grows by d: its row's and column's misses change.
    void Shift(int i, int d) {
        int& row = rowMiss_[p_.Row(i)];
        int& column = columnMiss_[p_.Column(i)];
        misses_ += std::abs(row + d) - std::abs(row) + std::abs(column + d) - std::abs(column);
        row += d;
        column += d;
    }

    // Cell i takes number n, trading its tile with the unused ones.
    void Change(int i, int n) {
        if (value_[i] > 0) ++pool_[value_[i]];
        if (n > 0) --pool_[n];
        moved_ += Moved(i, n) - Moved(i, value_[i]);
        Shift(i, n - value_[i]);
        value_[i] = n;
    }

    void Swap(int i, int j) {
        const int a = value_[i];
        const int b = value_[j];
        moved_ += Moved(i, b) + Moved(j, a) - Moved(i, a) - Moved(j, b);
        Shift(i, b - a);
        Shift(j, a - b);
        value_[i] = b;
        value_[j] = a;
    }

    // How the misses change when cell i grows by d and cell j (unless -1) shrinks by d.
    int MissDelta(int i, int j, int d) const {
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

    uint32_t Random() {  // xorshift: the same sequence everywhere
        seed_ ^= seed_ << 13;
        seed_ ^= seed_ >> 17;
        seed_ ^= seed_ << 5;
        return seed_;
    }

    bool Step() {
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
            for (int n = 0; n < kNumbers; ++n) {
                if (n == value_[i] || (n > 0 && pool_[n] == 0)) continue;
                const int delta = kMissWeight * MissDelta(i, -1, n - value_[i]) + Moved(i, n) -
                                  Moved(i, value_[i]);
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

    const Puzzle& p_;
    Budget& budget_;
    const bool placedMayMove_;
    Values value_{};
    Values best_{};
    std::array<bool, kMaxCells> frozen_{};
    std::array<int, kMaxCells> wait_{};
    std::array<int, kNumbers> pool_{};
    std::array<int, kMaxSide> rowMiss_{};  // each line's sum less its clue's
    std::array<int, kMaxSide> columnMiss_{};
    int misses_ = 0;
    int moved_ = 0;
    int bestMisses_ = 0;
    int bestScore_ = 0;
    int step_ = 0;
    uint32_t seed_ = 2463534242u;
};

}  // namespace

Solution Solve(const BoardState& s, const std::optional<Arrangement>& known, uint64_t budget) {
    const std::optional<Puzzle> p = ReadPuzzle(s);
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
    const int fewest = Searcher(*p, steps, guide).LowerBound();
    if (fewest == kImpossible) return result(SolveOutcome::None);
    if (bestMoves() <= fewest) return result(SolveOutcome::Found);

    // A local search finds most arrangements, and with one that moves as few tiles as the lines
    // demand, nothing is left to prove.
    Repairer keeping(*p, steps, false);
    keeping.Start(guide);
    if (fewest == 0 && keeping.Run(0)) {
        best = keeping.Best();
        return result(SolveOutcome::Found);
    }
    Repairer moving(*p, steps, true);
    moving.Start(fewest == 0 ? keeping.Best() : guide);
    if (moving.Run(fewest) && MovesOf(*p, moving.Best()) < bestMoves()) best = moving.Best();
    if (bestMoves() <= fewest) return result(SolveOutcome::Found);

    // Then the depth-first search proves, move count by move count from what the lines allow,
    // that none moves fewer, or finds the first that does.
    Searcher searcher(*p, steps, best ? *best : guide);
    for (int moves = fewest; moves < bestMoves(); ++moves) {
        switch (searcher.WithMoves(moves)) {
            case Search::Found:
                best = searcher.Result();
                return result(SolveOutcome::Found);
            case Search::None:
                break;
            case Search::OutOfBudget:
                return result(best ? SolveOutcome::FellBack : SolveOutcome::OutOfBudget);
        }
    }
    return result(best ? SolveOutcome::Found : SolveOutcome::None);
}

Solution FindAnyArrangement(const BoardState& s, uint64_t budget) {
    const std::optional<Puzzle> p = ReadPuzzle(s);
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

namespace {

Cell At(int x, int y) {
    return {static_cast<int16_t>(x), static_cast<int16_t>(y)};
}

}  // namespace

std::optional<HintStep> NextHintStep(const BoardState& s, const Arrangement& a) {
    if (s.Held || s.Result != Rating::None) return std::nullopt;
    if (!SpanFits(s.AreaX1, s.AreaX2) || !SpanFits(s.AreaY1, s.AreaY2)) return std::nullopt;
    for (int y = s.AreaY1; y <= s.AreaY2; ++y) {
        for (int x = s.AreaX1; x <= s.AreaX2; ++x) {
            if (s.Kind(x, y) != CellKind::Tile || s.Num(x, y) == a.Num(x, y)) continue;
            const std::optional<Cell> to = NearestFreeFloor(s, At(x, y));
            if (!to) return std::nullopt;
            return HintStep{At(x, y), *to};
        }
    }
    for (int y = s.AreaY1; y <= s.AreaY2; ++y) {
        for (int x = s.AreaX1; x <= s.AreaX2; ++x) {
            if (s.Kind(x, y) != CellKind::Hole || a.Num(x, y) == 0) continue;
            if (const std::optional<Cell> from =
                    NearestOutside(s, At(x, y), CellKind::Tile, a.Num(x, y)))
                return HintStep{*from, At(x, y)};
        }
    }
    return std::nullopt;
}

Change ApplyArrangement(BoardState& s, const Arrangement& a) {
    if (s.Held) return Change::None;
    if (!SpanFits(s.AreaX1, s.AreaX2) || !SpanFits(s.AreaY1, s.AreaY2)) return Change::None;
    BoardState next = s;
    // The tiles that leave their play-area cells, with where they stood.
    std::vector<std::pair<Cell, int16_t>> loose;
    for (int y = s.AreaY1; y <= s.AreaY2; ++y) {
        for (int x = s.AreaX1; x <= s.AreaX2; ++x) {
            if (next.Kind(x, y) != CellKind::Tile || next.Num(x, y) == a.Num(x, y)) continue;
            loose.push_back({At(x, y), next.Num(x, y)});
            next.Kind(x, y) = CellKind::Hole;
            next.Num(x, y) = 0;
        }
    }
    for (int y = s.AreaY1; y <= s.AreaY2; ++y) {
        for (int x = s.AreaX1; x <= s.AreaX2; ++x) {
            const int16_t wanted = a.Num(x, y);
            if (next.Kind(x, y) != CellKind::Hole || wanted == 0) continue;
            const auto spare = std::find_if(loose.begin(), loose.end(), [&](const auto& tile) {
                return tile.second == wanted;
            });
            if (spare != loose.end()) {
                loose.erase(spare);
            } else if (const std::optional<Cell> from =
                           NearestOutside(next, At(x, y), CellKind::Tile, wanted)) {
                next.Kind(from->X, from->Y) = CellKind::Floor;
                next.Num(from->X, from->Y) = 0;
            } else {
                return Change::None;
            }
            next.Kind(x, y) = CellKind::Tile;
            next.Num(x, y) = wanted;
        }
    }
    for (const auto& [from, number] : loose) {
        const std::optional<Cell> to = NearestFreeFloor(next, from);
        if (!to) return Change::None;
        next.Kind(to->X, to->Y) = CellKind::Tile;
        next.Num(to->X, to->Y) = number;
    }
    CheckBoard(next);
    s = next;
    return Change::Checked;
}

}  // namespace tessaly
