#pragma once

#include "game/board_state.h"
#include "game/puzzle.h"
#include "platform/random.h"

namespace tessaly::bench {

// The benchmarks' board: an 8 x 8 deal, 32 clue and tally numbers.
inline BoardState LargestBoard() {
    BoardState s;
    Random random(42);
    NewGame(s, {0, 13, 6, 6}, random);
    return s;
}

// The benchmarks' drag: the pointer sweeps across row 3 and back to its start, over the clue row
// and the play area, in steps of 1.5 pixels.
inline constexpr float kDragStartX = 60.0f;
inline constexpr float kDragY = 100.0f;
inline float NextDragX(float x) {
    return x > 380.0f ? kDragStartX : x + 1.5f;
}

// The press that lifts the first tile of the board, row by row, at (7, 9) inside its cell.
inline bool FirstTilePress(const BoardState& s, float& x, float& y) {
    for (int i = 0; i < kBoardCells * kBoardCells; ++i) {
        if (s.Kind(i % kBoardCells, i / kBoardCells) == CellKind::Tile) {
            x = static_cast<float>((i % kBoardCells) * kCellPixels + 7);
            y = static_cast<float>((i / kBoardCells) * kCellPixels + 9);
            return true;
        }
    }
    return false;
}

}  // namespace tessaly::bench
