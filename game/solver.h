#pragma once

#include <cstdint>
#include <optional>

#include "game/board_state.h"

namespace tessaly {

// The number an arrangement gives each play-area cell, 0 on every other cell. A cell given 0 may
// stay empty: a Hole counts 0 in its lines, and a solved board fills it with a 0 tile.
struct Arrangement {
    Grid<int16_t> Num;
    bool operator==(const Arrangement&) const = default;
};

enum class SolveOutcome : uint8_t {
    Found,     // no arrangement of the board's tiles keeps more of the placed tiles in their cells
    FellBack,  // the budget ran out before that was proved: the best arrangement found by then,
               // at worst the dealt answer
    None,      // no arrangement of the board's tiles meets every clue
    OutOfBudget,  // the budget ran out before any arrangement was found
};

struct Solution {
    SolveOutcome Outcome = SolveOutcome::None;
    Arrangement Cells;  // only when Found or FellBack
    // The tiles of the play area that stand where the arrangement has another number (or none):
    // they must move. 0 when the arrangement keeps every placed tile.
    int16_t Moves = 0;
    uint64_t Spent = 0;  // of the budget

    bool HasArrangement() const {
        return Outcome == SolveOutcome::Found || Outcome == SolveOutcome::FellBack;
    }
};

// The work the solver may do before it gives up, counted in cells looked at, not in time, so
// that it ends the same way on every machine.
inline constexpr uint64_t kSolverBudget = 2'000'000;

// The arrangement of all the board's tiles (those on the play area, those parked outside it and
// a held one) whose every row and column meets its clue and which keeps as many of the tiles
// already on the play area in their cells as any can. The dealt answer, when the board's tiles
// still include its numbers, is the first candidate and the fall-back; where others keep no more,
// it stands, so a board without wrong tiles leads to the dealt answer. A known arrangement (the
// one the last hint followed) that still meets every clue with these tiles is a candidate too,
// and one that keeps every placed tile ends the search at once: hints that follow it go on
// following it to the end.
Solution Solve(const BoardState& s, const std::optional<Arrangement>& known = std::nullopt,
               uint64_t budget = kSolverBudget);

// Whether the board's tiles can meet every clue at all, wherever they stand now: Found (with one
// such arrangement), None, or OutOfBudget when the search could not tell. For a restored file.
Solution FindAnyArrangement(const BoardState& s, uint64_t budget = kSolverBudget);

}  // namespace tessaly
