#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

// The exact reference the solver's benchmark holds Solve against, written apart from the game: it
// shares no code with the game's solver or rules. It asks,
// for 0, 1, 2, ... changed tiles in turn, whether the clues can be met with at most that many of
// the placed tiles changed, filling the area cell by cell in reading order. Each cell takes its
// placed tile first, then every other number from 9 down; a line is given up when its sum passes
// its clue, when its open cells could not make up what it lacks with 9s, or when its last cell
// leaves it short, and when the unused tiles could not fill what its open cells lack: the
// largest of them, as many as it has open cells, add up to less. The first count that can be met is
// the fewest. Past its node limit it says it could not decide.
namespace tessaly::bench {

struct ReferenceBoard {
    int width = 0;
    int height = 0;
    std::array<int, 8> rowSum{};
    std::array<int, 8> columnSum{};
    std::array<int, 64> placed{};  // the tile on each cell in reading order, or -1
    std::array<int, 10> tiles{};   // every tile of the board by number, wherever it stands
    // An arrangement known to meet the clues (the dealt answer, where the tiles allow it), which
    // bounds the search; empty when there is none.
    std::array<int, 64> known{};
    bool hasKnown = false;
};

struct ReferenceResult {
    bool decided = false;
    bool meetable = false;  // when decided: whether any arrangement meets the clues
    int fewest = 0;         // when meetable: the fewest placed tiles that must change
};

class ReferenceSolver {
  public:
    ReferenceSolver(const ReferenceBoard& b, uint64_t nodeLimit) : b_(b), limit_(nodeLimit) {
        for (int i = 0; i < b.width * b.height; ++i)
            placed_ += b.placed[i] >= 0 ? 1 : 0;
    }

    ReferenceResult Solve() {
        int most = placed_;
        if (b_.hasKnown && Meets(b_.known)) {
            most = 0;
            for (int i = 0; i < b_.width * b_.height; ++i)
                most += b_.placed[i] >= 0 && b_.placed[i] != b_.known[i] ? 1 : 0;
        }
        for (int changes = 0; changes <= most; ++changes) {
            if (changes == most && b_.hasKnown && Meets(b_.known)) return {true, true, most};
            allowed_ = changes;
            rows_.fill(0);
            columns_.fill(0);
            used_.fill(0);
            if (Cell(0, 0)) return {true, true, changes};
            if (nodes_ > limit_) return {};
        }
        return {true, false, 0};
    }

  private:
    // Whether the numbers meet every clue with the board's tiles, checked here and not trusted.
    bool Meets(const std::array<int, 64>& numbers) const {
        std::array<int, 8> rows{};
        std::array<int, 8> columns{};
        std::array<int, 10> used{};
        for (int i = 0; i < b_.width * b_.height; ++i) {
            const int n = numbers[i];
            if (n < 0 || n > 9 || (n > 0 && ++used[n] > b_.tiles[n])) return false;
            rows[i / b_.width] += n;
            columns[i % b_.width] += n;
        }
        return rows == b_.rowSum && columns == b_.columnSum;
    }

    bool Cell(int i, int changed) {
        if (++nodes_ > limit_) return false;
        const int w = b_.width;
        const int h = b_.height;
        if (i == w * h) return true;
        const int r = i / w;
        const int c = i % w;
        const int own = b_.placed[i];
        for (int k = -1; k < 10; ++k) {
            const int n = k < 0 ? own : 9 - k;
            if (n < 0 || (k >= 0 && n == own)) continue;
            const int cost = own >= 0 && n != own ? 1 : 0;
            if (changed + cost > allowed_) continue;
            if (n > 0 && used_[n] == b_.tiles[n]) continue;
            const int row = rows_[r] + n;
            const int column = columns_[c] + n;
            if (row > b_.rowSum[r] || column > b_.columnSum[c]) continue;
            if (b_.rowSum[r] - row > 9 * (w - 1 - c)) continue;
            if (b_.columnSum[c] - column > 9 * (h - 1 - r)) continue;
            ++used_[n];
            rows_[r] = row;
            columns_[c] = column;
            if (!Fillable(i)) {
                --used_[n];
                rows_[r] -= n;
                columns_[c] -= n;
                continue;
            }
            const bool found = Cell(i + 1, changed + cost);
            --used_[n];
            rows_[r] -= n;
            columns_[c] -= n;
            if (found) return true;
            if (nodes_ > limit_) return false;
        }
        return false;
    }

    // Whether, with cell i just filled, every column and the current row can still be made up by
    // the unused tiles on their open cells.
    bool Fillable(int i) const {
        const int w = b_.width;
        const int r = i / w;
        const int c = i % w;
        if (b_.rowSum[r] - rows_[r] > Largest(w - 1 - c)) return false;
        for (int k = 0; k < w; ++k) {
            const int open = b_.height - 1 - r + (k > c ? 1 : 0);
            if (b_.columnSum[k] - columns_[k] > Largest(open)) return false;
        }
        return true;
    }

    // The sum of the k largest unused tiles.
    int Largest(int k) const {
        int sum = 0;
        for (int n = 9; n > 0 && k > 0; --n) {
            const int take = std::min(k, b_.tiles[n] - used_[n]);
            sum += take * n;
            k -= take;
        }
        return sum;
    }

    const ReferenceBoard& b_;
    const uint64_t limit_;
    uint64_t nodes_ = 0;
    int placed_ = 0;
    int allowed_ = 0;
    std::array<int, 8> rows_{};
    std::array<int, 8> columns_{};
    std::array<int, 10> used_{};
};

}  // namespace tessaly::bench
