#pragma once

namespace tessaly {

inline constexpr int kCellPixels = 32;  // a cell, and each sprite that shows one, is 32 x 32 pixels
inline constexpr int kBoardCells = 14;  // the board is 14 x 14 cells
inline constexpr int kBoardPixels = kBoardCells * kCellPixels;
inline constexpr int kTileSets = 5;  // "A" to "E", each with its tile sheet
// A sheet is one row of sprites: tiles 0 to 9, then Floor, Hole, the Clue and Tally face, Corner.
inline constexpr int kSpritesPerSheet = 14;

}  // namespace tessaly
