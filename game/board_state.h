#pragma once

#include <array>
#include <cstdint>
#include <functional>

namespace tessaly {

inline constexpr int kGridSize = 15;    // the grids keep a margin row and column, index 14
inline constexpr int kBoardCells = 14;  // the board itself is 14 x 14 cells
inline constexpr int kCellPixels = 32;
inline constexpr int kBoardPixels = kBoardCells * kCellPixels;

enum CellKind : int16_t {
    Floor = 0,
    Hole = 1,
    Clue = 2,
    Tally = 3,
    Corner = 4,
    Tile = 5,
};

// A 15 x 15 grid stored row first. Cells are always named (x, y) through operator(), so that
// nobody indexes a row as a column by mistake.
class Grid {
  public:
    int16_t& operator()(int x, int y) { return cells_[static_cast<size_t>(y * kGridSize + x)]; }
    int16_t operator()(int x, int y) const {
        return cells_[static_cast<size_t>(y * kGridSize + x)];
    }
    bool operator==(const Grid&) const = default;

  private:
    std::array<int16_t, kGridSize * kGridSize> cells_{};
};

// The whole game. The working values of each operation are locals of that operation.
struct BoardState {
    Grid Kind;
    Grid Num;
    Grid Ans;
    int16_t AreaX1 = 0;
    int16_t AreaY1 = 0;
    int16_t AreaX2 = 0;
    int16_t AreaY2 = 0;
    int16_t GrabDX = 0;
    int16_t GrabDY = 0;
    int16_t DragX = 0;
    int16_t DragY = 0;
    int16_t PressX = 0;
    int16_t PressY = 0;
    int16_t Held = 0;
    int16_t Result = 0;
    int16_t Theme = 0;

    // Frame cells count as outside.
    bool IsOutsideArea(int x, int y) const {
        return x < AreaX1 || x > AreaX2 || y < AreaY1 || y > AreaY2;
    }
};

// How the rules ask the view for a full repaint. An empty one (no view attached) does nothing.
using Repaint = std::function<void()>;

inline void RequestRepaint(const Repaint& repaint) {
    if (repaint) repaint();
}

}  // namespace tessaly
