#pragma once

// The five tile sheets (themes A to E) and the window icons, drawn from code.

#include <QImage>

namespace makeart {

// Sprites 0-9 are the tiles, 10 Floor, 11 Hole, 12 Clue and Tally, 13 Corner.
enum SpriteIndex { kFloor = 10, kHole = 11, kClue = 12, kCorner = 13 };

// The scales every sheet and the window icon are drawn at.
inline constexpr int kScales[] = {1, 2, 3};

// Each returns an opaque RGB strip of 14 sprites drawn at `scale`: 448 x 32 at 1x, 896 x 64 at
// 2x, 1344 x 96 at 3x.
QImage DrawCreamSheet(int scale);    // theme A
QImage DrawMetalSheet(int scale);    // theme B
QImage DrawGraniteSheet(int scale);  // theme C
QImage DrawMarbleSheet(int scale);   // theme D; needs the brush font, exits when it is missing
QImage DrawBambooSheet(int scale);   // theme E

// The window icon of 16 or 32 pixels drawn at `scale` (size x scale pixels across), pixel art in
// at most 16 colours at 1x.
QImage DrawSmallIcon(int size, int scale = 1);
// The desktop icon at a larger size, drawn smoothly at that size.
QImage DrawLargeIcon(int size);

// The family of the brush-style Japanese font theme D's numerals come from.
inline constexpr const char* kBrushFamily = "KouzanBrushFont";

}  // namespace makeart
