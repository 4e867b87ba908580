#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "game/area_rules.h"
#include "game/board_state.h"
#include "game/solver.h"

// What the searches of the solver share: the board as they see it and the budget they spend.
namespace tessaly::solver {

inline constexpr int kMaxCells = kMaxAreaSide * kMaxAreaSide;
inline constexpr int kMaxLines = 2 * kMaxAreaSide;
inline constexpr int kNoTile = -1;
// A play-area tile whose number is no tile number (only a crafted board has one): it must move,
// and no line can use it.
inline constexpr int kStrayTile = 100;
// More moves than any board has tiles: the lines cannot be met whatever moves.
inline constexpr int kImpossible = 1000;

using Values = std::array<int, kMaxCells>;

// The board as the searches see it: the play area's cells numbered row by row from 0, the sum
// each line must reach, and how many tiles of each number there are to arrange.
struct SolverBoard {
    int width = 0;
    int height = 0;
    std::array<int, kMaxAreaSide> rowSum{};
    std::array<int, kMaxAreaSide> columnSum{};
    Values placed{};                        // the tile on each cell, or kNoTile
    Values answer{};                        // the dealt number, or kNoTile where it is none
    std::array<int, kTileNumbers> tiles{};  // every tile of the board, placed, parked or held
    bool answerUsable = false;              // the dealt answer meets every clue with these tiles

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
bool MeetsClues(const SolverBoard& p, const Values& values);

// The board as the searches see it, or none when no tiles at all could meet its clues.
std::optional<SolverBoard> ReadSolverBoard(const BoardState& s);

// How many placed tiles stand where the numbers have another.
int MovesOf(const SolverBoard& p, const Values& values);

Values FromArrangement(const BoardState& s, const SolverBoard& p, const Arrangement& a);
Arrangement ToArrangement(const BoardState& s, const SolverBoard& p, const Values& values);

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

}  // namespace tessaly::solver
