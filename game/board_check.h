#pragma once

#include "game/board_state.h"

namespace tessaly {

// Writes every tally, and on a solved board tidies it (parked tiles go, empty play-area cells get
// 0 tiles) and rates it cleared or perfect.
void CheckBoard(BoardState& s);

}  // namespace tessaly
