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

}  // namespace tessaly
