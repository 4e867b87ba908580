#pragma once

#include <cstdint>

#include "play/report.h"

namespace tessaly {

class Play;

// The pointer's drag, in whole pixels of the board surface: how far into its cell the press that
// lifted the held tile was (or the last press made while none was held), and where the held tile
// goes: its top-left corner, in its cell right after a lift, then under the pointer or on the
// keyboard cursor.
struct PointerDrag {
    int16_t GrabDX = 0;
    int16_t GrabDY = 0;
    int16_t DragX = 0;
    int16_t DragY = 0;
    // Whether the held tile shows at (DragX, DragY): a change of the board hides it until the
    // pointer moves it again, unless the keys carry it.
    bool TileShown = false;
    bool operator==(const PointerDrag&) const = default;
};

// The pointer on the board surface, in pixels from its inner top-left corner. Each turns the
// pointer's geometry into one operation of the game and returns what it did. Every button lifts,
// and the release of any button drops.
Report BoardPress(Play& p, double x, double y);
Report BoardMove(Play& p, double x, double y);
Report BoardRelease(Play& p, double x, double y);
Report BoardDoubleClick(Play& p);

}  // namespace tessaly
