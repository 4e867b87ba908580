/*
 * Rates the board by line sums alone: CheckBoard refreshes the tallies first, and goes on to
 * tidying and comparing with the answer only when all of them are 0.
 */
#include "game/board_check.h"

namespace tessaly {

void CheckBoard(BoardState& s) {
    bool unsolved = false;
    s.Result = Rating::None;

    for (int y = s.AreaY1; y <= s.AreaY2; ++y) {
        int16_t total = 0;
        // Starting one cell before the area takes in the clue: -16 with tiles 7 and 9 gives a
        // tally of 0.
        for (int x = s.AreaX1 - 1; x <= s.AreaX2; ++x) {
            total = static_cast<int16_t>(total + s.Num(x, y));
        }
        s.Num(s.AreaX2 + 1, y) = total;
        if (total != 0) unsolved = true;
    }
    for (int x = s.AreaX1; x <= s.AreaX2; ++x) {
        int16_t total = 0;
        for (int y = s.AreaY1 - 1; y <= s.AreaY2; ++y) {
            total = static_cast<int16_t>(total + s.Num(x, y));
        }
        s.Num(x, s.AreaY2 + 1) = total;
        if (total != 0) unsolved = true;
    }
    if (unsolved) return;

    for (int y = 0; y < kBoardCells; ++y) {
        for (int x = 0; x < kBoardCells; ++x) {
            if (s.IsOutsideArea(x, y)) {
                // The number stays behind in Num; nothing shows or sums it.
                if (s.Kind(x, y) == CellKind::Tile) s.Kind(x, y) = CellKind::Floor;
            } else if (s.Kind(x, y) == CellKind::Hole) {
                // A Hole added 0 to its lines, so a 0 tile here leaves the tallies true and can
                // match an answer of 0.
                s.Kind(x, y) = CellKind::Tile;
                s.Num(x, y) = 0;
            }
        }
    }

    bool mismatch = false;
    for (int y = s.AreaY1; y <= s.AreaY2; ++y) {
        for (int x = s.AreaX1; x <= s.AreaX2; ++x) {
            if (s.Num(x, y) != s.Ans(x, y)) mismatch = true;
        }
    }
    s.Result = mismatch ? Rating::Cleared : Rating::Perfect;
}

}  // namespace tessaly
