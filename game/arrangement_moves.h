#pragma once

#include <optional>

#include "game/board_state.h"
#include "game/moves.h"
#include "game/solver.h"

namespace tessaly {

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
// other than 0, from the tile with that number outside the play area nearest to it. On a board
// whose lines are all met but that is not rated (a 0 tile lifted off it and put down outside),
// the step is one whose drop on the area rates it: a 0 tile into the first empty cell, or, with
// none empty, the first tile lifted and put back. So a step never takes away a tile the
// arrangement keeps, tiles come in only while none is wrong, and hints from a Solve of each
// board, passed the last arrangement, end on a solved board.
std::optional<HintStep> NextHintStep(const BoardState& s, const Arrangement& a);

// Every tile put where the arrangement has it at once, each one taken from the play area if it
// stands there on a cell that wants another number, else from outside; the tiles it leaves over go
// out onto free Floor cells. Ends with CheckBoard, so an arrangement that meets every clue leaves
// the board solved. Refused (Change::None, the board unchanged) while a tile is held or when the
// board lacks a tile the arrangement needs.
Change ApplyArrangement(BoardState& s, const Arrangement& a);

}  // namespace tessaly
