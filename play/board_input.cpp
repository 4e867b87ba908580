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

Report BoardPress(Play& p, double x, double y) {
    // A mouse press hides the keyboard cursor until the next key, and takes the held tile over.
    p.cursor_.Hide();
    const auto px = RoundHalfEven(x);
    const auto py = RoundHalfEven(y);
    // Not even the press point changes while a tile is held; the toolkit reports presses on the
    // surface only, and anything else is not a press on a cell.
    if (p.Board().Held || !px || !py || !PressOnSurface(*px) || !PressOnSurface(*py)) return {};

    PointerDrag& d = p.drag_;
    d.DragX = static_cast<int16_t>(*px);
    d.DragY = static_cast<int16_t>(*py);
    const int cx = *px / kCellPixels;
    const int cy = *py / kCellPixels;
    d.GrabDX = static_cast<int16_t>(*px - kCellPixels * cx);
    d.GrabDY = static_cast<int16_t>(*py - kCellPixels * cy);

    GameBefore before = p.Now();
    const Change change = p.game_.Lift(cx, cy);
    Report report = p.Done(Operation::Other, change, std::move(before));
    if (change != Change::None) {
        // The tile still shows in its cell until the pointer moves.
        d.DragX = static_cast<int16_t>(kCellPixels * cx);
        d.DragY = static_cast<int16_t>(kCellPixels * cy);
        d.TileShown = true;
    }
    return report;
}

Report BoardMove(Play& p, double x, double y) {
    if (!p.Board().Held) return {};
    if (!WithinMoveRange(x) || !WithinMoveRange(y)) return {};
    PointerDrag& d = p.drag_;
    // Within the move range these always fit: -31 to 448.
    d.DragX = static_cast<int16_t>(RoundHalfEven(x - d.GrabDX).value_or(0));
    d.DragY = static_cast<int16_t>(RoundHalfEven(y - d.GrabDY).value_or(0));
    d.TileShown = true;
    // The pointer carries the tile now; a visible keyboard cursor stays on top.
    p.cursor_.Carry(false);
    return {};
}

Report BoardRelease(Play& p, double x, double y) {
    if (!p.Board().Held) return {};
    // The cell under the tile's sixteenth pixel column and row.
    const auto lx = RoundHalfEven(x - p.drag_.GrabDX + 15.0);
    const auto ly = RoundHalfEven(y - p.drag_.GrabDY + 15.0);
    if (!lx || !ly) return {};
    GameBefore before = p.Now();
    const Change change = p.game_.Drop(*lx / kCellPixels, *ly / kCellPixels);
    return p.Done(Operation::Other, change, std::move(before));
}

Report BoardDoubleClick(Play& p) {
    GameBefore before = p.Now();
    const Change change = p.game_.DealIfSolved(p.random_);
    return p.Done(Operation::Other, change, std::move(before));
}

}  // namespace tessaly
