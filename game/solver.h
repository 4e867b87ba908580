#pragma once

#include <cstdint>
#include <optional>

#include "game/board_state.h"
#include "game/moves.h"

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
// that it ends the same way on every machine: about 15 ms on an 8 x 8 board here, and plenty
// for a board up to 4 x 4 to be solved to the end.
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

// One move of a tile, as a lift from one cell and a drop on another.
struct HintStep {
    Cell From;
    Cell To;
    bool operator==(const HintStep&) const = default;
};

// The next step towards the arrangement; none while a tile is held, on a solved board, or when
// nothing is left to do. While a play-area tile stands where the arrangement has another number
// (or none), the step takes the first of them in reading order out to the free Floor cell nearest
// to it, ties in reading order. Only once the arrangement keeps every placed tile does a step
// bring a tile in: to the first empty cell, in reading order, that the arrangement gives a number
// other than 0, from the tile with that number outside the play area nearest to it. So a step
// never takes away a tile the arrangement keeps, tiles come in only while none is wrong, and
// hints from a Solve of each board, passed the last arrangement, end on a solved board.
std::optional<HintStep> NextHintStep(const BoardState& s, const Arrangement& a);

// Every tile put where the arrangement has it at once, each one taken from the play area if it
// stands there on a cell that wants another number, else from outside; the tiles it leaves over go
// out onto free Floor cells. Ends with CheckBoard, so an arrangement that meets every clue leaves
// the board solved. Refused (Change::None, the board unchanged) while a tile is held or when the
// board lacks a tile the arrangement needs.
Change ApplyArrangement(BoardState& s, const Arrangement& a);

}  // namespace tessaly
