#include "play/board_input.h"

#include "platform/numeric.h"
#include "play/play.h"

namespace tessaly {

namespace {

// A press lies on the surface: its point, made whole, is within 0 to 448 on both axes.
bool PressOnSurface(int32_t v) {
    return v >= 0 && v <= kBoardPixels;
}

// Moves are taken up to and including the far edge; NaN fails every comparison and so is out.
bool WithinMoveRange(double v) {
    return v >= 0.0 && v <= static_cast<double>(kBoardPixels);
}

}  // namespace

void BoardPress(Play& p, double x, double y) {
    HideCursor(p);
    const auto px = RoundHalfEven(x);
    const auto py = RoundHalfEven(y);
    // Not even the press point changes while a tile is held; the toolkit reports presses on the
    // surface only, and anything else is not a press on a cell.
    if (p.game.State.Held || !px || !py || !PressOnSurface(*px) || !PressOnSurface(*py)) {
        Present(p);
        return;
    }

    PointerDrag& d = p.drag;
    d.DragX = d.PressX = static_cast<int16_t>(*px);
    d.DragY = d.PressY = static_cast<int16_t>(*py);
    const int cx = *px / kCellPixels;
    const int cy = *py / kCellPixels;
    d.GrabDX = static_cast<int16_t>(d.PressX - kCellPixels * cx);
    d.GrabDY = static_cast<int16_t>(d.PressY - kCellPixels * cy);

    const Change change = p.game.Lift(cx, cy);
    if (change != Change::None) {
        // The tile still shows in its cell until the pointer moves.
        d.DragX = static_cast<int16_t>(kCellPixels * cx);
        d.DragY = static_cast<int16_t>(kCellPixels * cy);
        d.TileShown = true;
    }
    Present(p);
}

void BoardMove(Play& p, double x, double y) {
    if (!p.game.State.Held) return;
    if (!WithinMoveRange(x) || !WithinMoveRange(y)) return;
    PointerDrag& d = p.drag;
    // Within the move range these always fit: -31 to 448.
    d.DragX = static_cast<int16_t>(RoundHalfEven(x - d.GrabDX).value_or(0));
    d.DragY = static_cast<int16_t>(RoundHalfEven(y - d.GrabDY).value_or(0));
    d.TileShown = true;
    // The pointer carries the tile now; a visible keyboard cursor stays on top.
    p.cursor.Carries = false;
    Present(p);
}

void BoardRelease(Play& p, double x, double y) {
    if (!p.game.State.Held) return;
    // The cell under the tile's sixteenth pixel column and row.
    const auto lx = RoundHalfEven(x - p.drag.GrabDX + 15.0);
    const auto ly = RoundHalfEven(y - p.drag.GrabDY + 15.0);
    if (!lx || !ly) return;
    Finish(p, p.game.Drop(*lx / kCellPixels, *ly / kCellPixels));
}

void BoardDoubleClick(Play& p) {
    Finish(p, p.game.DealIfSolved(p.random));
}

}  // namespace tessaly
