#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "game/board_state.h"
#include "platform/surface.h"
#include "view/colours.h"
#include "view/draw_state.h"

namespace tessaly {

inline constexpr int16_t kNumberPoints = 10;
inline constexpr int16_t kBannerPoints = 26;
// A banner too long for its box is drawn smaller, down to this size.
inline constexpr int16_t kSmallestBannerPoints = 10;

// Where a text was drawn: the box of its measured width and line height, from its line's top-left.
struct TextBox {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
};

// Sets size and colour, then draws text centred on (cx, cy), and says where. A measure that is
// not a number of pixels (NaN, infinite, beyond 32 bits) abandons the call before anything is
// drawn.
std::optional<TextBox> PrintCentered(Surface& surface, std::string_view text, int16_t size,
                                     Rgb colour, int16_t cx, int16_t cy);

// As PrintCentered, at the largest size from `size` down to `smallest` at which the text lies
// inside `box` (at `smallest` whether it does or not), and says where it went.
std::optional<TextBox> PrintCenteredWithin(Surface& surface, std::string_view text, int16_t size,
                                           Rgb colour, int16_t cx, int16_t cy, const TextBox& box,
                                           int16_t smallest);

// The box a banner must keep to: the surface's width, and the two rows above the play area's clue
// row, centred on the banner's centre.
TextBox BannerBox(const BannerLook& banner);

// Draws cell (x, y) as it looks: its sprite, then a number over it. Cells 0 to 14 are drawn (row
// and column 14 land just off the surface); any other index lies wholly off the surface and
// draws nothing.
void DrawCellLook(Surface& surface, int x, int y, const CellLook& look);

// Draws cell (x, y) of the board: its sprite, then on a Clue or Tally its number.
void DrawCell(const BoardState& s, Surface& surface, int x, int y);

// Draws the keyboard cursor over cell (x, y): a ring on the cell's four outermost pixels, the
// outer two in kCursorOuter and the inner two in kCursorInner; in high contrast on its six
// outermost, kCursorOuter three wide between one and two of kCursorInner.
void DrawCursor(SpriteSurface& surface, int x, int y, NumberStyle style = NumberStyle::Plain);

// Draws what lies over the board's surface: the held tile, then the ring on top.
void DrawOverlay(SpriteSurface& surface, const Overlay& overlay);

// Draws the banner in its tile set's font, the board's font selected before and after; none for
// an unrated board. Its words are the player's language's, drawn smaller where they would not
// fit BannerBox at the banner's size. Says where its text went.
std::optional<TextBox> DrawBanner(Surface& surface, const BannerLook& banner);

// Draws the 14 x 14 cells row by row and, on a solved board, the result banner over them.
void PaintBoard(const BoardState& s, Surface& surface);

}  // namespace tessaly
