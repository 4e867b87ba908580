#pragma once

#include "play/report.h"

namespace tessaly {

class Play;

// Ctrl+H: one tile moved towards the arrangement of the board's tiles that keeps the most of
// those placed (Solve, then NextHintStep), as one step that undo takes back. The cursor goes to
// the cell the tile went to, so that the keys and a screen reader are where the change is; when
// taking a tile off solves the board, the tile goes with the tidy-up, and the cursor stays on the
// cell it left. A
// held tile is first put back, as undo puts it; when a deal made while it was held has taken its
// cell, it goes down on the free floor nearest to that cell instead, and that is the hint. Nothing
// on a solved board.
Report Hint(Play& p);

// Whether Solve has something to do: the board is not solved.
bool CanSolve(const Play& p);

// Every tile put where that arrangement has it at once, as one step, the board then checked and
// rated as any drop is; a held tile goes first, as for a hint.
Report SolveBoard(Play& p);

}  // namespace tessaly
