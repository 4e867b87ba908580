#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <type_traits>

#include "platform/dimensions.h"

namespace tessaly {

inline constexpr int kGridSize = kBoardCells + 1;  // the grids keep a margin row and column

// What stands on a cell. The numbers are those of the saved game.
enum class CellKind : int16_t {
    Floor = 0,   // a free cell outside the play area and its frame
    Hole = 1,    // an empty cell of the play area
    Clue = 2,    // left of a row and above a column: the negated sum the line must reach
    Tally = 3,   // right of a row and below a column: the clue plus the tiles now in the line
    Corner = 4,  // the four corners of the frame
    Tile = 5,    // a movable numbered tile
};

// What the last board check made of the board.
enum class Rating : int16_t {
    None = 0,     // unsolved
    Cleared = 1,  // solved with another arrangement of the same sums: "CLEAR!!"
    Perfect = 2,  // solved exactly as dealt: "Perfect!!"
};

// Cell (X, Y): column X from the left, row Y from the top, both from 0.
struct Cell {
    int16_t X = 0;
    int16_t Y = 0;
    bool operator==(const Cell&) const = default;
};

// A 15 x 15 grid stored row first. Cells are always named (x, y) through operator(), so that
// nobody indexes a row as a column by mistake.
template <typename T>
class Grid {
  public:
    T& operator()(int x, int y) { return cells_[Index(x, y)]; }
    T operator()(int x, int y) const { return cells_[Index(x, y)]; }
    bool operator==(const Grid& other) const {
        // Whole grids are compared on every redraw and every move: byte for byte where that is
        // the same as value for value, which the library does not see for an enum.
        if constexpr (std::has_unique_object_representations_v<T>) {
            return std::memcmp(cells_.data(), other.cells_.data(), sizeof cells_) == 0;
        } else {
            return cells_ == other.cells_;
        }
    }

  private:
    static size_t Index(int x, int y) { return static_cast<size_t>(y * kGridSize + x); }
    std::array<T, kGridSize * kGridSize> cells_{};
};

// The whole game on the board. Row 14 and column 14 are a margin that stays Floor 0.
struct BoardState {
    Grid<CellKind> Kind;
    Grid<int16_t> Num;  // what the number means depends on the kind of the cell
    Grid<int16_t> Ans;  // the dealt answer on the play area, 0 elsewhere
    int16_t AreaX1 = 0;
    int16_t AreaY1 = 0;
    int16_t AreaX2 = 0;
    int16_t AreaY2 = 0;
    std::optional<int16_t> Held;  // the number of the tile being carried, if one is
    Cell HeldFrom;                // the cell it was lifted from, where putting it back returns it
    Rating Result = Rating::None;
    int16_t Theme = 0;  // the tile set in use, 0 to 4

    // Frame cells count as outside.
    bool IsOutsideArea(int x, int y) const {
        return x < AreaX1 || x > AreaX2 || y < AreaY1 || y > AreaY2;
    }
    bool operator==(const BoardState&) const = default;
};

}  // namespace tessaly
