#pragma once

#include "game/board_state.h"
#include "game/settings.h"
#include "platform/random.h"

namespace tessaly {

struct NumberRange {
    int16_t Lowest;
    int16_t Count;
};

// The range of the numbers list's item at a list position; no selection deals only zeros.
NumberRange NumberRangeAt(int16_t position);

// Deals a new puzzle from the Numbers, Width and Height positions and ends with CheckBoard. The
// held tile and Theme are left alone.
void NewGame(BoardState& s, const Settings& settings, RandomSource& random);

}  // namespace tessaly
