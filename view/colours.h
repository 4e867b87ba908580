#pragma once

#include "platform/surface.h"

namespace tessaly {

// Every colour the painting uses, as #RRGGBB.

// Clue and tally numbers: a tally is red below zero, black at zero and blue above.
inline constexpr Rgb kBlack{0x000000};
inline constexpr Rgb kRed{0xFF0000};
inline constexpr Rgb kBlue{0x0000FF};

// The keyboard cursor's ring: yellow and black, one of which stands out at 3:1 or more from
// every colour of the five tile sheets, light or dark (magenta did not, on the brown tiles).
inline constexpr Rgb kCursorOuter{0xFFFF00};
inline constexpr Rgb kCursorInner{0x000000};

// The result banner of each tile set, "A" to "E".
inline constexpr Rgb kPaleGold{0xF0E0A0};
inline constexpr Rgb kMidGrey{0xA0A0A0};
inline constexpr Rgb kYellowGreen{0xA0E040};
inline constexpr Rgb kTan{0xE0C080};
inline constexpr Rgb kWhite{0xFFFFFF};

}  // namespace tessaly
