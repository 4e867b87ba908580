#pragma once

#include "game/board_state.h"
#include "game/settings.h"
#include "platform/random.h"

namespace tessaly {

struct NumberRange {
    int16_t Lowest;
    int16_t Count;
};

// The range of the numbers list's item at a list position.
NumberRange NumberRangeAt(int16_t position);

// Sets the play area's bounds for the lists' width and height positions.
inline void PlaceArea(BoardState& s, const Settings& lists) {
    const AreaSpan columns = AreaSpanFor(lists.Width);
    const AreaSpan rows = AreaSpanFor(lists.Height);
    s.AreaX1 = columns.First;
    s.AreaX2 = columns.Last;
    s.AreaY1 = rows.First;
    s.AreaY2 = rows.Last;
}

// Deals a new puzzle from the Numbers, Width and Height positions and ends with CheckBoard. The
// held tile and Theme are left alone.
void NewGame(BoardState& s, const Settings& settings, RandomSource& random);

}  // namespace tessaly
