#pragma once

#include <cstdint>

namespace tessaly {

struct Play;

// The pointer's drag, in whole pixels of the board surface: the press that lifted the held tile
// (or the last press made while none was held), how far into its cell it was, and where the
// held tile was last drawn (right after a press, the press point itself).
struct PointerDrag {
    int16_t GrabDX = 0;
    int16_t GrabDY = 0;
    int16_t DragX = 0;
    int16_t DragY = 0;
    int16_t PressX = 0;
    int16_t PressY = 0;
};

// The pointer on the board surface, in pixels from its inner top-left corner. Each turns the
// pointer's geometry into one operation of the game and shows what it changed. No handler looks
// at the button or the modifiers: every button lifts, and the release of any button drops.
void BoardPress(Play& p, int16_t button, int16_t shift, float x, float y);
void BoardMove(Play& p, int16_t button, int16_t shift, float x, float y);
void BoardRelease(Play& p, int16_t button, int16_t shift, float x, float y);
void BoardDoubleClick(Play& p);

}  // namespace tessaly
