#pragma once

#include <cstdint>

#include "game/game.h"
#include "platform/random.h"
#include "platform/surface.h"
#include "play/board_input.h"
#include "play/board_keys.h"

namespace tessaly {

// A game in play on its board picture: everything the window's handlers act on. It needs no
// display, so tests play whole games with a recording surface.
struct Play {
    Play(Surface& board, RandomSource& source) : picture(board), random(source) {}

    Game game;
    Surface& picture;
    RandomSource& random;
    PointerDrag drag;
    BoardCursor cursor;
};

// Shows what an operation changed. Every change repaints the whole board: a check may have
// changed any tally, the rating and the banner, and a full repaint also wipes the held tile
// from wherever the pointer last drew it. A visible keyboard cursor is drawn again over it.
void Show(Play& p, Change change);

// Draws the held tile's sprite with its top-left corner at (x, y), over the board.
void DrawHeldTile(Play& p, double x, double y);

void RepaintBoard(Play& p);                     // the surface asks to be drawn again
void Deal(Play& p);                             // START, Enter
void DealWith(Play& p, const Settings& lists);  // a choice in the numbers, width or height list
void ChooseTileSet(Play& p, int16_t position);  // a choice in the tile-set list
bool Undo(Play& p);                             // whether anything changed
bool Redo(Play& p);

// Before the game is saved: a held tile goes back to the cell it came from, when that is free.
void PutBackHeldTile(Play& p);

}  // namespace tessaly
