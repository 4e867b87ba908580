#pragma once

#include <cstdint>
#include <optional>

#include "game/board_state.h"

namespace tessaly {

// What an operation did to the board, which is all a caller needs to show it.
enum class Change : uint8_t {
    None,     // nothing changed: the operation was refused
    Cells,    // cells changed but no sum did (a 0 tile lifted, a tile dropped on Floor)
    Checked,  // the board was checked: tallies, rating and, on a solve, any cell may have changed
};

// Lifts the tile of cell (x, y). Refused while a tile is held and on any cell that holds no tile.
// The vacated cell becomes Floor outside the play area and Hole inside it; lifting a tile other
// than 0 checks the board, lifting a 0 tile only drops the rating, since it changes no sum.
Change Lift(BoardState& s, int x, int y);

// Drops the held tile on cell (x, y) of the board. Refused when no tile is held, off the 14 x 14
// board, and on anything but Floor or Hole: the tile then stays held. A drop on a Hole checks the
// board.
Change Drop(BoardState& s, int x, int y);

// The cell outside the play area of this kind, and of this number when one is given, nearest to
// `near` in a straight line, ties in reading order; none when the board has no such cell.
std::optional<Cell> NearestOutside(const BoardState& s, Cell near, CellKind kind,
                                   std::optional<int16_t> number = std::nullopt);

// The free Floor cell nearest to the cell, ties in reading order; none on a board without one.
std::optional<Cell> NearestFreeFloor(const BoardState& s, Cell near);

// Where putting the held tile back puts it: the cell it was lifted from while that is free, else
// (a deal made while it was held, or the solve its lift made, took that cell) the free Floor cell
// nearest to it. None while no tile is held, or with no free Floor on the board.
std::optional<Cell> PutBackCell(const BoardState& s);

// Drops the held tile on its PutBackCell, so that putting it back never loses it.
Change PutBack(BoardState& s);

}  // namespace tessaly
