#pragma once

#include "game/board_state.h"

namespace tessaly {

// Writes every tally, and on a solved board tidies it and rates it 1 (cleared) or 2 (perfect).
// Always ends with the repaint request.
void CheckBoard(BoardState& s, const Repaint& repaint);

}  // namespace tessaly
