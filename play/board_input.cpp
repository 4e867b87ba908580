#include "play/board_input.h"

#include "platform/numeric.h"
#include "play/play.h"
#include "view/board_painting.h"

namespace tessaly {

namespace {

// A press lies on the surface: its point, made whole, is within 0 to 448 on both axes.
bool OnSurface(int32_t v) {
    return v >= 0 && v <= kBoardPixels;
}

// Moves are taken up to and including the far edge; NaN fails every comparison and so is out.
bool WithinMoveRange(float v) {
    return v >= 0.0f && v <= static_cast<float>(kBoardPixels);
}

}  // namespace

void BoardPress(Play& p, int16_t /*button*/, int16_t /*shift*/, float x, float y) {
    HideCursor(p);
    if (p.game.State.Held) return;  // not even the press point changes
    const auto px = RoundHalfEven(x);
    const auto py = RoundHalfEven(y);
    // The toolkit reports presses on the surface only; anything else is not a press on a cell.
    if (!px || !py || !OnSurface(*px) || !OnSurface(*py)) return;

    PointerDrag& d = p.drag;
    d.DragX = d.PressX = static_cast<int16_t>(*px);
    d.DragY = d.PressY = static_cast<int16_t>(*py);
    const int cx = *px / kCellPixels;
    const int cy = *py / kCellPixels;
    d.GrabDX = static_cast<int16_t>(d.DragX - kCellPixels * cx);
    d.GrabDY = static_cast<int16_t>(d.DragY - kCellPixels * cy);

    const Change change = p.game.Lift(cx, cy);
    if (change == Change::None) return;
    Show(p, change);
    // The tile still shows in its cell until the pointer moves.
    DrawHeldTile(p, kCellPixels * cx, kCellPixels * cy);
}

void BoardMove(Play& p, int16_t /*button*/, int16_t /*shift*/, float x, float y) {
    if (!p.game.State.Held) return;
    if (!WithinMoveRange(x) || !WithinMoveRange(y)) return;

    // Erase the tile where it was last drawn: the four cells under its corner, each time.
    PointerDrag& d = p.drag;
    const int x0 = d.DragX / kCellPixels;
    const int x1 = (d.DragX + kCellPixels - 1) / kCellPixels;
    const int y0 = d.DragY / kCellPixels;
    const int y1 = (d.DragY + kCellPixels - 1) / kCellPixels;
    DrawCell(p.game.State, p.picture, x0, y0);
    DrawCell(p.game.State, p.picture, x1, y0);
    DrawCell(p.game.State, p.picture, x0, y1);
    DrawCell(p.game.State, p.picture, x1, y1);

    const double nx = static_cast<double>(x) - d.GrabDX;
    const double ny = static_cast<double>(y) - d.GrabDY;
    // Within the move range these always fit: -31 to 448.
    d.DragX = static_cast<int16_t>(RoundHalfEven(nx).value_or(0));
    d.DragY = static_cast<int16_t>(RoundHalfEven(ny).value_or(0));
    DrawHeldTile(p, nx, ny);
    // The pointer carries the tile now; a visible keyboard cursor stays on top.
    p.cursor.Carries = false;
    if (p.cursor.Visible()) DrawCursor(p.picture, p.cursor.At.X, p.cursor.At.Y);
}

void BoardRelease(Play& p, int16_t /*button*/, int16_t /*shift*/, float x, float y) {
    if (!p.game.State.Held) return;
    // The cell under the tile's sixteenth pixel column and row.
    const auto lx = RoundHalfEven(static_cast<double>(x) - p.drag.GrabDX + 15.0);
    const auto ly = RoundHalfEven(static_cast<double>(y) - p.drag.GrabDY + 15.0);
    if (!lx || !ly) return;
    Show(p, p.game.Drop(*lx / kCellPixels, *ly / kCellPixels));
}

void BoardDoubleClick(Play& p) {
    Show(p, p.game.DealIfSolved(p.random));
}

}  // namespace tessaly
