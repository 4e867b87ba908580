#include "window/board_input.h"

#include "game/board_check.h"
#include "game/puzzle.h"
#include "platform/numeric.h"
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

Repaint BoardRepaint(Game& g) {
    if (g.HoldPaint) return {};
    return RepaintOn(g.State, g.Pict);
}

}  // namespace

void Deal(Game& g) {
    NewGame(g.State, g.Lists, g.Random, BoardRepaint(g));
}

void ChooseTheme(Game& g) {
    g.State.Theme = g.Lists.Type;
    if (!g.HoldPaint) PaintBoard(g.State, g.Pict);
}

void RepaintBoard(Game& g) {
    if (!g.HoldPaint) PaintBoard(g.State, g.Pict);
}

void Check(Game& g) {
    CheckBoard(g.State, BoardRepaint(g));
}

void BoardPress(Game& g, int16_t /*button*/, int16_t /*shift*/, float x, float y) {
    BoardState& s = g.State;
    if (s.Held != -1) return;
    const auto px = RoundHalfEven(x);
    const auto py = RoundHalfEven(y);
    // The toolkit reports presses on the surface only; anything else is not a press on a cell.
    if (!px || !py || !OnSurface(*px) || !OnSurface(*py)) return;

    s.DragX = s.PressX = static_cast<int16_t>(*px);
    s.DragY = s.PressY = static_cast<int16_t>(*py);
    const int cx = *px / kCellPixels;
    const int cy = *py / kCellPixels;
    s.GrabDX = static_cast<int16_t>(s.DragX - kCellPixels * cx);
    s.GrabDY = static_cast<int16_t>(s.DragY - kCellPixels * cy);
    if (s.Kind(cx, cy) != Tile) return;

    s.Kind(cx, cy) = s.IsOutsideArea(cx, cy) ? Floor : Hole;
    s.Held = s.Num(cx, cy);
    s.Num(cx, cy) = 0;
    if (s.Held != 0) {
        Check(g);
    } else {
        // A 0 tile changes no sum: only the rating goes.
        s.Result = 0;
        RepaintBoard(g);
    }
    g.Pict.CopySprite(s.Theme, s.Held, kCellPixels * cx, kCellPixels * cy);
}

void BoardMove(Game& g, int16_t /*button*/, int16_t /*shift*/, float x, float y) {
    BoardState& s = g.State;
    if (s.Held == -1) return;
    if (!WithinMoveRange(x) || !WithinMoveRange(y)) return;

    const int x0 = s.DragX / kCellPixels;
    const int x1 = (s.DragX + kCellPixels - 1) / kCellPixels;
    const int y0 = s.DragY / kCellPixels;
    const int y1 = (s.DragY + kCellPixels - 1) / kCellPixels;
    DrawCell(s, g.Pict, x0, y0);
    DrawCell(s, g.Pict, x1, y0);
    DrawCell(s, g.Pict, x0, y1);
    DrawCell(s, g.Pict, x1, y1);

    const double nx = static_cast<double>(x) - s.GrabDX;
    const double ny = static_cast<double>(y) - s.GrabDY;
    // Within the move range these always fit: -31 to 448.
    s.DragX = static_cast<int16_t>(RoundHalfEven(nx).value_or(0));
    s.DragY = static_cast<int16_t>(RoundHalfEven(ny).value_or(0));
    g.Pict.CopySprite(s.Theme, s.Held, nx, ny);
}

void BoardRelease(Game& g, int16_t /*button*/, int16_t /*shift*/, float x, float y) {
    BoardState& s = g.State;
    if (s.Held == -1) return;
    // The cell under the tile's sixteenth pixel column and row.
    const auto lx = RoundHalfEven(static_cast<double>(x) - s.GrabDX + 15.0);
    const auto ly = RoundHalfEven(static_cast<double>(y) - s.GrabDY + 15.0);
    if (!lx || !ly) return;
    const int32_t tx = *lx / kCellPixels;
    const int32_t ty = *ly / kCellPixels;
    if (tx < 0 || tx >= kBoardCells || ty < 0 || ty >= kBoardCells) return;
    if (s.Kind(tx, ty) > Hole || s.Kind(tx, ty) < Floor) return;

    const int16_t target = s.Kind(tx, ty);
    s.Kind(tx, ty) = Tile;
    s.Num(tx, ty) = s.Held;
    s.Held = -1;
    if (target == Hole) {
        Check(g);
    } else {
        RepaintBoard(g);
    }
}

void BoardDoubleClick(Game& g) {
    if (g.State.Result != 0) Deal(g);
}

void PutBackHeldTile(Game& g) {
    if (g.State.Held != -1) BoardRelease(g, 1, 0, g.State.PressX, g.State.PressY);
}

}  // namespace tessaly
