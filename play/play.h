#pragma once

#include <cstdint>
#include <optional>

#include "game/game.h"
#include "platform/random.h"
#include "platform/surface.h"
#include "play/board_input.h"
#include "play/board_keys.h"
#include "view/draw_state.h"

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
    // What the picture shows; every operation ends by drawing just what differs from it.
    DrawState shown;
    // The arrangement the last hint or solve followed, offered to the next one.
    std::optional<Arrangement> arrangement;
};

// Draws on the picture just what differs from what it shows (Redraw): the board, the cursor's
// ring while the cursor is visible, and the held tile where the pointer or the keys put it.
void Present(Play& p);

// Ends an operation of the game: a change of the board hides the held tile, which the pointer
// draws again at its next move, unless the keys carry it; then presents.
void Finish(Play& p, Change change);

void Begin(Play& p, const Settings& lists);  // the first deal of a run
// A saved game, its board's bounds already set.
void Resume(Play& p, const BoardState& board, const Settings& lists);
void RepaintBoard(Play& p);                     // the picture was lost: all of it again
void Deal(Play& p);                             // START, Enter
void DealWith(Play& p, const Settings& lists);  // a choice in the numbers, width or height list
void ChooseTileSet(Play& p, int16_t position);  // a choice in the tile-set list
bool Undo(Play& p);                             // whether anything changed
bool Redo(Play& p);

// Before the game is saved: a held tile goes back to the cell it came from, or, when that was
// taken under it, to the free Floor nearest to it.
void PutBackHeldTile(Play& p);

}  // namespace tessaly
