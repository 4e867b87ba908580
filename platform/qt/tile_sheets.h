#pragma once

#include <QIcon>
#include <QImage>
#include <array>

#include "platform/dimensions.h"

namespace tessaly {

// The five tile sheets of sets A to E, loaded from the resources that the
// `art` library compiles in, each converted once to a format QPainter copies from quickly. A
// sheet that cannot be loaded comes back null.
std::array<QImage, kTileSets> LoadTileSheets();

// Which drawing of the sheets serves a screen of this device pixel ratio: 1x at a ratio of 1, 2x
// above it up to 2, 3x above that. A ratio that is no number, below 1 or above 16 counts as 1, as
// it does for the board's surface.
int SheetScaleFor(double devicePixelRatio);

// One sheet, for a tile set 0 to 4 (null for any other), made for a screen of this ratio, with
// its device pixel ratio set so that painting copies it as it stands. The drawing that
// SheetScaleFor names is used as it is when the ratio is its scale; otherwise it is resampled
// once, smoothly and sprite by sprite, to sprites of 32 x ratio pixels (rounded): for a ratio
// between two drawings the larger one scaled down, and above 3 the 3x drawing enlarged pixel for
// pixel past the size, then scaled down. At a ratio of 1 only the 1x drawings are read.
QImage LoadTileSheet(int theme, double devicePixelRatio = 1.0);

// The window icon from its 16- and 32-pixel pictures, each drawn at 1x, 2x and 3x.
QIcon LoadWindowIcon();

}  // namespace tessaly
