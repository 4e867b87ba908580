#pragma once

#include "platform/dimensions.h"

namespace tessaly {

inline constexpr int kMaxAreaSide = 8;   // a play area is at most 8 cells each way
inline constexpr int kTileNumbers = 10;  // tiles are numbered 0 to 9

inline constexpr bool IsTileNumber(int n) {
    return n >= 0 && n < kTileNumbers;
}

// Whether the columns (or rows) first to last, at most 8 of them, have room for the frame on the
// board: what a board must have for its area to be read without leaving the grids.
inline constexpr bool IsFramedSpan(int first, int last) {
    return first >= 1 && last <= kBoardCells - 2 && last >= first && last - first < kMaxAreaSide;
}

// Whether they are a span play can reach: framed, and 2 cells or more.
inline constexpr bool IsPlayableSpan(int first, int last) {
    return IsFramedSpan(first, last) && last > first;
}

}  // namespace tessaly
