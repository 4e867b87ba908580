#include "play/board_keys.h"

#include <algorithm>
#include <array>

#include "play/play.h"
#include "view/board_painting.h"

namespace tessaly {
namespace {

// A tile the keys lift counts as grabbed this far into its cell, so that a mouse release drops
// it into the cell under the pointer.
constexpr int16_t kKeyGrab = 15;

int16_t CornerOf(int16_t cell) {
    return static_cast<int16_t>(cell * kCellPixels);
}

// The few cells one step must draw again, each once.
class CellsToRepair {
  public:
    void Add(int x, int y) {
        const Cell cell{static_cast<int16_t>(x), static_cast<int16_t>(y)};
        if (std::find(cells_.begin(), cells_.begin() + count_, cell) == cells_.begin() + count_) {
            cells_[count_++] = cell;
        }
    }
    // The four cells under the held tile where it was last drawn, its top-left at the drag point.
    void AddUnderHeldTile(const PointerDrag& d) {
        const int x0 = d.DragX / kCellPixels;
        const int x1 = (d.DragX + kCellPixels - 1) / kCellPixels;
        const int y0 = d.DragY / kCellPixels;
        const int y1 = (d.DragY + kCellPixels - 1) / kCellPixels;
        Add(x0, y0);
        Add(x1, y0);
        Add(x0, y1);
        Add(x1, y1);
    }
    void DrawAgain(Play& p) const {
        const BoardState& s = p.game.State;
        // The banner of a rated board lies over cells: it is drawn again with the whole board.
        if (s.Result != Rating::None) {
            PaintBoard(s, p.picture);
            return;
        }
        for (int i = 0; i < count_; ++i)
            DrawCell(s, p.picture, cells_[static_cast<size_t>(i)].X,
                     cells_[static_cast<size_t>(i)].Y);
    }

  private:
    std::array<Cell, 5> cells_{};
    int count_ = 0;
};

// From here the keys carry the held tile: it is drawn on the cursor's cell, and the pointer's
// next move takes it up from there. Adds where it was drawn before to the cells to repair.
void Carry(Play& p, CellsToRepair& repair) {
    BoardCursor& c = p.cursor;
    if (!p.game.State.Held) return;
    if (!c.Carries) repair.AddUnderHeldTile(p.drag);
    c.Carries = true;
    p.drag.DragX = CornerOf(c.At.X);
    p.drag.DragY = CornerOf(c.At.Y);
}

// Takes the ring off the cursor's cell; a tile carried there stays.
void EraseRing(Play& p) {
    const BoardCursor& c = p.cursor;
    CellsToRepair repair;
    repair.Add(c.At.X, c.At.Y);
    repair.DrawAgain(p);
    if (p.game.State.Held && c.Carries) DrawHeldTile(p, CornerOf(c.At.X), CornerOf(c.At.Y));
}

void ShowCursor(Play& p) {
    BoardCursor& c = p.cursor;
    const BoardState& s = p.game.State;
    if (!c.Placed) {
        c.At = {s.AreaX1, s.AreaY1};
        c.Placed = true;
    }
    c.Shown = true;
    CellsToRepair repair;
    Carry(p, repair);
    repair.DrawAgain(p);
    DrawCursorOverlay(p);
}

void MoveCursor(Play& p, Cell to) {
    BoardCursor& c = p.cursor;
    if (to == c.At) return;  // at the board's edge the key does nothing
    CellsToRepair repair;
    repair.Add(c.At.X, c.At.Y);
    c.At = to;
    Carry(p, repair);
    repair.DrawAgain(p);
    DrawCursorOverlay(p);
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
        d.DragX = CornerOf(c.At.X);
        d.DragY = CornerOf(c.At.Y);
        c.Carries = true;
        Show(p, change);
        return;
    }
    // Refused on anything but Floor or Hole: the tile stays held, and drawn where it is.
    const Change change = p.game.Drop(c.At.X, c.At.Y);
    if (change == Change::None) return;
    c.Carries = false;
    Show(p, change);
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
    const bool wasVisible = c.Visible();
    c.Focused = focused;
    if (wasVisible) EraseRing(p);
    DrawCursorOverlay(p);
}

void HideCursor(Play& p) {
    BoardCursor& c = p.cursor;
    if (!c.Shown) return;
    const bool wasVisible = c.Visible();
    c.Shown = false;
    if (wasVisible) EraseRing(p);
    // Whatever holds the tile now, the pointer's next move takes it up from where it lies.
    c.Carries = false;
}

void DrawCursorOverlay(Play& p) {
    const BoardCursor& c = p.cursor;
    if (!c.Visible()) return;
    if (p.game.State.Held && c.Carries) DrawHeldTile(p, CornerOf(c.At.X), CornerOf(c.At.Y));
    DrawCursor(p.picture, c.At.X, c.At.Y);
}

}  // namespace tessaly
