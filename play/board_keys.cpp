#include "play/board_keys.h"

#include <algorithm>
#include <optional>

#include "play/play.h"

namespace tessaly {
namespace {

// A tile the keys lift counts as grabbed this far into its cell, so that a mouse release drops
// it into the cell under the pointer.
constexpr int16_t kKeyGrab = 15;

int16_t CornerOf(int16_t cell) {
    return static_cast<int16_t>(cell * kCellPixels);
}

int16_t Clamp(int v) {
    return static_cast<int16_t>(std::clamp(v, 0, kBoardCells - 1));
}

// Where a key takes the cursor from `at`.
Cell Target(BoardKey key, Cell at) {
    switch (key) {
        case BoardKey::Left:
            return {Clamp(at.X - 1), at.Y};
        case BoardKey::Right:
            return {Clamp(at.X + 1), at.Y};
        case BoardKey::Up:
            return {at.X, Clamp(at.Y - 1)};
        case BoardKey::Down:
            return {at.X, Clamp(at.Y + 1)};
        case BoardKey::RowStart:
            return {0, at.Y};
        case BoardKey::RowEnd:
            return {kBoardCells - 1, at.Y};
        case BoardKey::ColumnTop:
            return {at.X, 0};
        case BoardKey::ColumnBottom:
            return {at.X, kBoardCells - 1};
        case BoardKey::Space:
        case BoardKey::NextTile:
        case BoardKey::PreviousTile:
        case BoardKey::FirstEmpty:
        case BoardKey::Tell:
            break;
    }
    return at;
}

constexpr int kCells = kBoardCells * kBoardCells;

Cell CellAt(int index) {
    return {static_cast<int16_t>(index % kBoardCells), static_cast<int16_t>(index / kBoardCells)};
}

bool LooseTile(const BoardState& s, Cell c) {
    return s.Kind(c.X, c.Y) == CellKind::Tile && s.IsOutsideArea(c.X, c.Y);
}

// The next cell after `from` in reading order (row by row, left to right; `step` -1 goes back)
// that `wanted` takes, round past the board's end and back to `from` itself last; none when no
// cell is wanted.
template <typename Wanted>
std::optional<Cell> Seek(Cell from, int step, Wanted wanted) {
    const int start = from.Y * kBoardCells + from.X;
    for (int i = 1; i <= kCells; ++i) {
        const Cell c = CellAt(((start + step * i) % kCells + kCells) % kCells);
        if (wanted(c)) return c;
    }
    return std::nullopt;
}

// Where a key that finds a cell takes the cursor: none when there is no such cell.
std::optional<Cell> Sought(BoardKey key, const BoardState& s, Cell at) {
    if (key == BoardKey::FirstEmpty) {
        // From the cell before the play area's top-left one, so that one comes first.
        const Cell before = CellAt((s.AreaY1 * kBoardCells + s.AreaX1 + kCells - 1) % kCells);
        return Seek(before, 1, [&](Cell c) {
            return !s.IsOutsideArea(c.X, c.Y) && s.Kind(c.X, c.Y) == CellKind::Hole;
        });
    }
    return Seek(at, key == BoardKey::NextTile ? 1 : -1, [&](Cell c) { return LooseTile(s, c); });
}

// From here the keys carry the held tile: it shows on the cursor's cell, and the pointer's next
// move takes it up from there.
void CarryOnCursor(BoardCursor& c, PointerDrag& d, const BoardState& s) {
    if (!s.Held) return;
    c.Carry(true);
    d.DragX = CornerOf(c.At().X);
    d.DragY = CornerOf(c.At().Y);
    d.TileShown = true;
}

// The report of a key that changed no board, only words to say.
Report Said(Operation operation) {
    Report report;
    report.Did = operation;
    return report;
}

}  // namespace

void BoardCursor::Show(Cell first) {
    if (!placed_) {
        at_ = first;
        placed_ = true;
    }
    shown_ = true;
}

bool BoardCursor::MoveTo(Cell to) {
    if (to == at_) return false;
    at_ = to;
    return true;
}

void BoardCursor::GoTo(Cell cell) {
    at_ = cell;
    placed_ = true;
    shown_ = true;
    carries_ = false;
}

void BoardCursor::Hide() {
    if (!shown_) return;
    shown_ = false;
    carries_ = false;
}

bool BoardCursor::Focus(bool focused) {
    if (focused_ == focused) return false;
    focused_ = focused;
    return true;
}

Report BoardKeyPress(Play& p, BoardKey key) {
    BoardCursor& c = p.cursor_;
    if (!c.Focused()) return {};  // keys reach the board only while it has the focus
    if (key == BoardKey::Tell) return Said(Operation::Tell);
    if (key == BoardKey::NextTile || key == BoardKey::PreviousTile || key == BoardKey::FirstEmpty) {
        const bool shown = c.Shown();
        c.Show({p.Board().AreaX1, p.Board().AreaY1});
        const std::optional<Cell> to = Sought(key, p.Board(), c.At());
        if (!to)
            return Said(key == BoardKey::FirstEmpty ? Operation::NoEmptyCell
                                                    : Operation::NoLooseTile);
        // Taken there, the cursor's cell says itself as the focus moves; already there, it is
        // said in words, as no focus moves.
        const bool moved = c.MoveTo(*to);
        CarryOnCursor(c, p.drag_, p.Board());
        return moved || !shown ? Report{} : Said(Operation::Here);
    }
    if (!c.Shown()) {
        // The first key only shows the cursor; a Space then neither lifts nor drops.
        c.Show({p.Board().AreaX1, p.Board().AreaY1});
        CarryOnCursor(c, p.drag_, p.Board());
        return {};
    }
    if (key != BoardKey::Space) {
        // At the board's edge the key does nothing.
        if (c.MoveTo(Target(key, c.At()))) CarryOnCursor(c, p.drag_, p.Board());
        return {};
    }
    GameBefore before = p.Now();
    if (!p.Board().Held) {
        const Change change = p.game_.Lift(c.At().X, c.At().Y);
        if (change != Change::None) {
            p.drag_.GrabDX = p.drag_.GrabDY = kKeyGrab;
            CarryOnCursor(c, p.drag_, p.Board());
        }
        return p.Done(Operation::Space, change, std::move(before));
    }
    // Refused on anything but Floor or Hole: the tile stays held, and drawn where it is.
    const Change change = p.game_.Drop(c.At().X, c.At().Y);
    if (change != Change::None) c.Carry(false);
    return p.Done(Operation::Space, change, std::move(before));
}

Report BoardFocus(Play& p, bool focused) {
    BoardCursor& c = p.cursor_;
    if (!c.Focus(focused)) return {};
    // With the focus back, the tile the cursor carries shows on it again.
    if (c.Visible() && c.Carries() && p.Board().Held) p.drag_.TileShown = true;
    return {};
}

}  // namespace tessaly
