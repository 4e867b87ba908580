#pragma once

// The five tile sheets (themes A to E) and the window icons, drawn from code.

#include <QImage>

namespace makeart {

// Sprites 0-9 are the tiles, 10 Floor, 11 Hole, 12 Clue and Tally, 13 Corner.
enum SpriteIndex { kFloor = 10, kHole = 11, kClue = 12, kCorner = 13 };

// Each returns an opaque 448 x 32 RGB strip of 14 sprites.
QImage DrawCreamSheet();    // theme A
QImage DrawMetalSheet();    // theme B
QImage DrawGraniteSheet();  // theme C
QImage DrawMarbleSheet();   // theme D; needs the brush font, exits when it is missing
QImage DrawBambooSheet();   // theme E

// The window icon at 16 or 32 pixels, pixel art in at most 16 colours.
QImage DrawSmallIcon(int size);
// The desktop icon at a larger size, drawn smoothly at that size.
QImage DrawLargeIcon(int size);

// The family of the brush-style Japanese font theme D's numerals come from.
inline constexpr const char* kBrushFamily = "KouzanBrushFont";

}  // namespace makeart
