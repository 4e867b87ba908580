#pragma once

#include <cstdint>

#include "game/board_state.h"

namespace tessaly {

struct Play;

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
};

// The keyboard cursor on the board. A key shows it, a mouse press on the board hides it until
// the next key, and it is drawn only while the board has the focus, so that play with the mouse
// alone looks as it always did.
struct BoardCursor {
    Cell At;
    bool Placed = false;   // a key has put it on the board since the game started
    bool Shown = false;    // shown by a key and not hidden since by a mouse press
    bool Focused = false;  // the board has the keyboard focus
    // The held tile is drawn on the cursor's cell: the keys carry it, not the pointer.
    bool Carries = false;

    bool Visible() const { return Shown && Focused; }
};

// A key on the board. The first key after start-up or a mouse press only shows the cursor (at
// the play area's top-left cell the first time, where it was left after that); later ones move
// it within the 14 x 14 board, stopping at its edges, or lift and drop with Space.
void BoardKeyPress(Play& p, BoardKey key);

// The board gained or lost the keyboard focus: the cursor appears or goes with it.
void BoardFocus(Play& p, bool focused);

// A mouse press on the board hides the cursor until the next key; the press then presents.
void HideCursor(Play& p);

}  // namespace tessaly
