#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "game/board_state.h"
#include "platform/dimensions.h"
#include "platform/surface.h"
#include "view/colours.h"
#include "view/themes.h"

namespace tessaly {

// What one cell of the board shows: a sprite of a tile set's sheet and, on a Clue or Tally, its
// number in its colour.
struct CellLook {
    int8_t Sheet = 0;
    int8_t Sprite = 0;
    bool Numbered = false;
    int16_t Number = 0;  // 0 and black when not numbered
    Rgb Colour;
    bool Plus = false;  // a "+" before the number
    bool operator==(const CellLook&) const = default;
};

// How the numbers and the cursor's ring are drawn: as ever, or standing out for a player who
// reads them with difficulty (ViewChoices::HighContrast).
enum class NumberStyle : int8_t { Plain, HighContrast };

// Cell (x, y) of the board as painting shows it; cells 0 to 14 (row and column 14 lie just off
// the surface). A tally's number is red below zero, black at zero and blue above; a clue's is
// black. In high contrast the red and blue are darker and a tally above zero reads "+5".
inline CellLook LookOf(const BoardState& s, int x, int y, NumberStyle style = NumberStyle::Plain) {
    const CellKind kind = s.Kind(x, y);
    const int16_t num = s.Num(x, y);
    CellLook look;
    look.Sheet = static_cast<int8_t>(SheetOf(s.Theme));
    look.Sprite = static_cast<int8_t>(SpriteOf(kind, num));
    look.Numbered = kind == CellKind::Clue || kind == CellKind::Tally;
    if (look.Numbered) {
        const bool strong = style == NumberStyle::HighContrast;
        look.Number = num;
        look.Colour = kind == CellKind::Clue || num == 0 ? kBlack
                      : num < 0                          ? (strong ? kStrongRed : kRed)
                                                         : (strong ? kStrongBlue : kBlue);
        look.Plus = strong && kind == CellKind::Tally && num > 0;
    }
    return look;
}

// The held tile over the board: a sprite with its top-left corner at pixel (X, Y).
struct TileLook {
    int8_t Sheet = 0;
    int8_t Sprite = 0;
    int16_t X = 0;
    int16_t Y = 0;
    bool operator==(const TileLook&) const = default;
};

// The result banner of a rated board, centred on pixel (CenterX, CenterY) in the font and colour
// of its tile set; Result None shows none.
struct BannerLook {
    Rating Result = Rating::None;
    int8_t Sheet = 0;
    int16_t CenterX = 0;
    int16_t CenterY = 0;
    bool operator==(const BannerLook&) const = default;
};

// The banner a board shows: above its play area, when it is rated.
BannerLook BannerOf(const BoardState& s);

// A rectangle of cells, X0 to X1 and Y0 to Y1 inclusive; empty when X1 < X0.
struct CellSpan {
    int16_t X0 = 0;
    int16_t Y0 = 0;
    int16_t X1 = -1;
    int16_t Y1 = -1;
    bool IsEmpty() const { return X1 < X0 || Y1 < Y0; }
    bool operator==(const CellSpan&) const = default;
};

// What the board shows, as the redraw below left it: on its surface the 196 cells and the
// banner, and the cells the banner's text may have left ink on; over the surface, where the
// widget draws them as it paints (DrawOverlay), the held tile and the keyboard cursor's ring. A
// state that is not Known (as it starts, and after Forget) shows nothing known, and the next
// redraw draws everything.
struct DrawState {
    bool Known = false;
    std::array<CellLook, kBoardCells * kBoardCells> Cells{};  // row first
    std::optional<Cell> Ring;
    std::optional<TileLook> HeldTile;
    BannerLook Banner;
    CellSpan BannerCells;

    // The board the cells were drawn from: while it stays as it was, so do the cells, and a
    // step of the pointer or of the cursor need not look at them one by one.
    Grid<CellKind> DrawnKind;
    Grid<int16_t> DrawnNum;
    int8_t DrawnSheet = 0;
    NumberStyle Style = NumberStyle::Plain;  // of the numbers and the ring

    const CellLook& At(int x, int y) const {
        return Cells[static_cast<size_t>(y * kBoardCells + x)];
    }
    void Forget() { Known = false; }
};

// What the surface is to show: the board, with the ring on a cell and the held tile over it.
struct Wanted {
    const BoardState& Board;
    std::optional<Cell> Ring;
    std::optional<TileLook> HeldTile;
    NumberStyle Style = NumberStyle::Plain;
};

// The one redraw rule. Draws on `surface` just what differs between what it shows (`picture`) and
// what is wanted, and leaves in `picture` what it then shows: each cell whose look differs, every
// cell under the banner when the banner or any cell beneath it changed, then the banner over
// them. From a state that is not Known, everything, in PaintBoard's order. The held tile and the
// ring are only taken into `picture`: they lie over the surface, and a step of either draws
// nothing on it.
void Redraw(Surface& surface, DrawState& picture, const Wanted& wanted);

// What lies over the board's surface: the held tile, and the ring on top of it.
struct Overlay {
    std::optional<TileLook> HeldTile;
    std::optional<Cell> Ring;
    NumberStyle RingStyle = NumberStyle::Plain;
    bool operator==(const Overlay&) const = default;
};
inline Overlay OverlayOf(const DrawState& picture) {
    return {picture.HeldTile, picture.Ring, picture.Style};
}

// A rectangle of the board's pixels, Width x Height from its top-left pixel (Left, Top); empty
// when either side is 0.
struct PixelRect {
    int16_t Left = 0;
    int16_t Top = 0;
    int16_t Width = 0;
    int16_t Height = 0;
    bool IsEmpty() const { return Width <= 0 || Height <= 0; }
    bool operator==(const PixelRect&) const = default;
};

// The places on the board where the overlay differs between two states, for the widget to show
// again: the held tile's old and new rectangles when it moved, came or went, then the ring's old
// and new cells likewise (or its one cell, drawn in another style) (the ring lies within its cell,
// however it is drawn); each clipped to the board, the empty ones left out.
class OverlayChanges {
  public:
    OverlayChanges(const Overlay& was, const Overlay& now);
    const PixelRect* begin() const { return rects_.data(); }
    const PixelRect* end() const { return rects_.data() + count_; }

  private:
    void Add(const PixelRect& rect);

    std::array<PixelRect, 4> rects_{};
    int count_ = 0;
};

}  // namespace tessaly
