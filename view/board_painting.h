#pragma once

#include <cstdint>
#include <string_view>

#include "game/board_state.h"
#include "platform/surface.h"
#include "view/colours.h"

namespace tessaly {

inline constexpr int16_t kNumberPoints = 10;
inline constexpr int16_t kBannerPoints = 26;

// Sets size and colour, then draws text centred on (cx, cy). A measure that is not a number
// of pixels (NaN, infinite, beyond 32 bits) abandons the call before anything is drawn.
void PrintCentered(Surface& surface, std::string_view text, int16_t size, Rgb colour, int16_t cx,
                   int16_t cy);

// Draws cell (x, y): its sprite, then on a Clue or Tally its number. Cells 0 to 14 are drawn
// (row and column 14 land just off the surface); any other index lies wholly off the surface
// and draws nothing.
void DrawCell(const BoardState& s, Surface& surface, int x, int y);

// Draws the keyboard cursor over cell (x, y): a ring on the cell's two outermost pixels, the
// outer one in kCursorOuter and the inner one in kCursorInner.
void DrawCursor(Surface& surface, int x, int y);

// Draws the 14 x 14 cells row by row and, on a solved board, the result banner over them.
void PaintBoard(const BoardState& s, Surface& surface);

}  // namespace tessaly
