#pragma once

#include "game/board_state.h"
#include "game/settings.h"
#include "platform/random.h"

namespace tessaly {

struct NumberRange {
    int16_t Lowest;
    int16_t Count;
};

// The range of the CmNum item at a list position; no selection deals only zeros.
NumberRange NumberRangeAt(int16_t position);

// Deals a new puzzle from the Number, Width and Height positions and ends with CheckBoard.
// Held and the other drag fields and Theme are left alone.
void NewGame(BoardState& s, const Settings& settings, RandomSource& random, const Repaint& repaint);

}  // namespace tessaly
