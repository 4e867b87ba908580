#pragma once

#include "game/board_state.h"

namespace tessaly {

// Whether the board is one that play can reach, for its own play-area bounds: the area 2 to 8
// cells each way with its frame on the board; a Clue left of each row and above each column, a
// Tally right of each row and below each column, a Corner at each corner; inside the area only
// tiles and empty Holes; outside the frame only tiles and Floor; every tile numbered 0 to 9 and
// every answer 0 to 9; each clue the negated sum of the answer over its line; row and column 14
// Floor with nothing on them. Tallies and the rating are not looked at: a board check rewrites
// them. Neither is the held tile.
bool MeetsBoardInvariants(const BoardState& s);

// The tiles the game holds: those on the board and the one in hand.
int TilesHeld(const BoardState& s);

// Whether an operation that took the game from `before` to `after` kept its tiles. No operation
// and no save changes the number of tiles the game holds, but for the two that make a new board:
// a deal (`dealt`), which scatters one tile for each play-area cell and keeps the tile in hand,
// and a board check that solves, whose tidy-up leaves a tile on each play-area cell and none
// outside, beside any tile in hand. Undo and redo bring back the number the game held at the step
// they return to: the history's to keep, which two boards cannot show.
bool KeepsTiles(const BoardState& before, const BoardState& after, bool dealt);

}  // namespace tessaly
