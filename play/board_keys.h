#pragma once

#include <cstdint>

#include "game/board_state.h"
#include "play/report.h"

namespace tessaly {

class Play;

// The keys the board answers while it has the focus.
enum class BoardKey : uint8_t {
    Left,
    Right,
    Up,
    Down,
    RowStart,      // Home
    RowEnd,        // End
    ColumnTop,     // Page Up
    ColumnBottom,  // Page Down
    Space,         // lift the tile under the cursor, or drop the held tile there
    NextTile,      // the next tile outside the play area, in reading order, round to the first
    PreviousTile,  // the one before
    FirstEmpty,    // the play area's first empty cell, in reading order
    Tell,          // say what is held and how many tiles lie outside the play area
};

// The keyboard cursor on the board. A key shows it, a mouse press on the board hides it until
// the next key, and it is drawn only while the board has the focus, so that play with the mouse
// alone looks as it always did.
class BoardCursor {
  public:
    Cell At() const { return at_; }
    bool Placed() const { return placed_; }    // a key has put it on the board since the start
    bool Shown() const { return shown_; }      // shown by a key and not hidden since by a press
    bool Focused() const { return focused_; }  // the board has the keyboard focus
    // The held tile is drawn on the cursor's cell: the keys carry it, not the pointer.
    bool Carries() const { return carries_; }
    bool Visible() const { return shown_ && focused_; }

    // A key shows it: on `first` the first time, where it was left after that.
    void Show(Cell first);
    // To `to`; false when it stands there already.
    bool MoveTo(Cell to);
    // Shown on `cell`, carrying nothing: where a hint moved a tile.
    void GoTo(Cell cell);
    // A mouse press hides it until the next key, and whatever held the tile, the pointer's next
    // move takes it up from where it lies.
    void Hide();
    // The board gained or lost the focus; false when that changes nothing.
    bool Focus(bool focused);
    void Carry(bool carries) { carries_ = carries; }

  private:
    Cell at_;
    bool placed_ = false;
    bool shown_ = false;
    bool focused_ = false;
    bool carries_ = false;
};

// A key on the board. The first key after start-up or a mouse press only shows the cursor (at
// the play area's top-left cell the first time, where it was left after that); later ones move
// it within the 14 x 14 board, stopping at its edges, or lift and drop with Space. The keys that
// find a cell show the cursor and take it there at once; Tell moves nothing.
Report BoardKeyPress(Play& p, BoardKey key);

// The board gained or lost the keyboard focus: the cursor appears or goes with it.
Report BoardFocus(Play& p, bool focused);

}  // namespace tessaly
