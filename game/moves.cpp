/*
 * Carries one tile at a time between the board and Held, checking the board where a sum may have
 * changed.
 */
#include "game/moves.h"

#include "game/board_check.h"

namespace tessaly {

Change Lift(BoardState& s, int x, int y) {
    if (s.Held || x < 0 || x >= kGridSize || y < 0 || y >= kGridSize) return Change::None;
    if (s.Kind(x, y) != CellKind::Tile) return Change::None;

    s.Kind(x, y) = s.IsOutsideArea(x, y) ? CellKind::Floor : CellKind::Hole;
    s.Held = s.Num(x, y);
    s.HeldFrom = {static_cast<int16_t>(x), static_cast<int16_t>(y)};
    // CheckBoard adds a cell's number whatever its kind, so a vacated cell must read 0; Held has
    // taken the number by now.
    s.Num(x, y) = 0;
    if (*s.Held != 0) {
        CheckBoard(s);
        return Change::Checked;
    }
    // No check here: on a solved board the tallies would still be 0, and CheckBoard would fill the
    // new Hole with another 0 tile.
    s.Result = Rating::None;
    return Change::Cells;
}

Change Drop(BoardState& s, int x, int y) {
    if (!s.Held || x < 0 || x >= kBoardCells || y < 0 || y >= kBoardCells) return Change::None;
    const CellKind target = s.Kind(x, y);
    if (target != CellKind::Floor && target != CellKind::Hole) return Change::None;

    s.Kind(x, y) = CellKind::Tile;
    s.Num(x, y) = *s.Held;
    s.Held.reset();
    s.HeldFrom = {};
    if (target == CellKind::Hole) {
        CheckBoard(s);
        return Change::Checked;
    }
    // Tallies count only the play area, and the lift already took the tile out of its sums.
    return Change::Cells;
}

Change PutBack(BoardState& s) {
    if (!s.Held) return Change::None;
    return Drop(s, s.HeldFrom.X, s.HeldFrom.Y);
}

}  // namespace tessaly
