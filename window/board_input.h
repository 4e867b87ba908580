#pragma once

#include <cstdint>

#include "game/board_state.h"
#include "game/settings.h"
#include "platform/random.h"
#include "platform/surface.h"

namespace tessaly {

// Everything the board's handlers act on. The window owns one; tests build their own, so a
// whole game can be played without a display.
struct Game {
    BoardState State;
    Settings Lists;  // the positions of CmType, CmNum, CmWid and CmHei
    Surface& Pict;
    RandomSource& Random;
    // While the window sets up its lists, the deals they raise are replaced before anyone
    // sees them: they need not be painted.
    bool HoldPaint = false;

    Game(Surface& pict, RandomSource& random) : Pict(pict), Random(random) {}
};

// The operations the window's controls run.
void Deal(Game& g);          // CbStart, and a choice in CmNum, CmWid or CmHei
void ChooseTheme(Game& g);   // a choice in CmType: Theme follows its position
void RepaintBoard(Game& g);  // the surface asks to be drawn again
void Check(Game& g);         // CheckBoard with the board repainted

// The pointer on the board surface, in pixels from its inner top-left corner.
void BoardPress(Game& g, int16_t button, int16_t shift, float x, float y);
void BoardMove(Game& g, int16_t button, int16_t shift, float x, float y);
void BoardRelease(Game& g, int16_t button, int16_t shift, float x, float y);
void BoardDoubleClick(Game& g);

// Before the game is saved: a held tile goes back to the cell it came from, when that is free.
void PutBackHeldTile(Game& g);

}  // namespace tessaly
