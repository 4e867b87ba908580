#pragma once

#include "platform/surface.h"

namespace tessaly {

// Every colour the painting uses, as #RRGGBB.

// Clue and tally numbers: a tally is red below zero, black at zero and blue above.
inline constexpr Rgb kBlack{0x000000};
inline constexpr Rgb kRed{0xFF0000};
inline constexpr Rgb kBlue{0x0000FF};

// High-contrast numbers: the tallies' red and blue dark enough for 4.5:1 against the darkest
// pixel of any tile set's face under a number (set A's brown bands), as seen and with protanopia
// or deuteranopia, where the pure ones measure 1.1:1 and 2.4:1. That leaves them no room to
// differ from black in lightness: a "+" and a minus sign tell them apart, the hue helps.
inline constexpr Rgb kStrongRed{0x4A0000};
inline constexpr Rgb kStrongBlue{0x000066};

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
