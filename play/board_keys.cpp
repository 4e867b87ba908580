#include "play/board_keys.h"

#include <algorithm>

#include "play/play.h"

namespace tessaly {
namespace {

// A tile the keys lift counts as grabbed this far into its cell, so that a mouse release drops
// it into the cell under the pointer.
constexpr int16_t kKeyGrab = 15;

int16_t CornerOf(int16_t cell) {
    return static_cast<int16_t>(cell * kCellPixels);
}

// From here the keys carry the held tile: it shows on the cursor's cell, and the pointer's next
// move takes it up from there.
void Carry(Play& p) {
    BoardCursor& c = p.cursor;
    if (!p.game.State.Held) return;
    c.Carries = true;
    p.drag.DragX = CornerOf(c.At.X);
    p.drag.DragY = CornerOf(c.At.Y);
    p.drag.TileShown = true;
}

void ShowCursor(Play& p) {
    BoardCursor& c = p.cursor;
    const BoardState& s = p.game.State;
    if (!c.Placed) {
        c.At = {s.AreaX1, s.AreaY1};
        c.Placed = true;
    }
    c.Shown = true;
    Carry(p);
    Present(p);
}

void MoveCursor(Play& p, Cell to) {
    BoardCursor& c = p.cursor;
    if (to == c.At) return;  // at the board's edge the key does nothing
    c.At = to;
    Carry(p);
    Present(p);
}

void LiftOrDrop(Play& p) {
    BoardCursor& c = p.cursor;
    if (!p.game.State.Held) {
        const Change change = p.game.Lift(c.At.X, c.At.Y);
        if (change == Change::None) return;
        PointerDrag& d = p.drag;
        d.GrabDX = d.GrabDY = kKeyGrab;
        d.PressX = static_cast<int16_t>(CornerOf(c.At.X) + kKeyGrab);
        d.PressY = static_cast<int16_t>(CornerOf(c.At.Y) + kKeyGrab);
        Carry(p);
        Finish(p, change);
        return;
    }
    // Refused on anything but Floor or Hole: the tile stays held, and drawn where it is.
    const Change change = p.game.Drop(c.At.X, c.At.Y);
    if (change == Change::None) return;
    c.Carries = false;
    Finish(p, change);
}

int16_t Clamp(int v) {
    return static_cast<int16_t>(std::clamp(v, 0, kBoardCells - 1));
}

}  // namespace

void BoardKeyPress(Play& p, BoardKey key) {
    BoardCursor& c = p.cursor;
    if (!c.Focused) return;  // keys reach the board only while it has the focus
    if (!c.Shown) {
        ShowCursor(p);
        return;
    }
    const int x = c.At.X;
    const int y = c.At.Y;
    switch (key) {
        case BoardKey::Left:
            return MoveCursor(p, {Clamp(x - 1), c.At.Y});
        case BoardKey::Right:
            return MoveCursor(p, {Clamp(x + 1), c.At.Y});
        case BoardKey::Up:
            return MoveCursor(p, {c.At.X, Clamp(y - 1)});
        case BoardKey::Down:
            return MoveCursor(p, {c.At.X, Clamp(y + 1)});
        case BoardKey::RowStart:
            return MoveCursor(p, {0, c.At.Y});
        case BoardKey::RowEnd:
            return MoveCursor(p, {kBoardCells - 1, c.At.Y});
        case BoardKey::ColumnTop:
            return MoveCursor(p, {c.At.X, 0});
        case BoardKey::ColumnBottom:
            return MoveCursor(p, {c.At.X, kBoardCells - 1});
        case BoardKey::Space:
            return LiftOrDrop(p);
    }
}

void BoardFocus(Play& p, bool focused) {
    BoardCursor& c = p.cursor;
    if (c.Focused == focused) return;
    c.Focused = focused;
    // With the focus back, the tile the cursor carries shows on it again.
    if (c.Visible() && c.Carries && p.game.State.Held) p.drag.TileShown = true;
    Present(p);
}

void HideCursor(Play& p) {
    BoardCursor& c = p.cursor;
    if (!c.Shown) return;
    c.Shown = false;
    // Whatever holds the tile now, the pointer's next move takes it up from where it lies.
    c.Carries = false;
}

}  // namespace tessaly
