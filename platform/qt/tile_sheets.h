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

// One of them, for a tile set 0 to 4 (null for any other). For a high-density screen whose ratio
// makes whole sprites (32 x ratio whole pixels), the sheet comes enlarged pixel for pixel, with
// that ratio set, so that drawing it needs no scaling.
QImage LoadTileSheet(int theme, double devicePixelRatio = 1.0);

// The window icon from its 16- and 32-pixel pictures.
QIcon LoadWindowIcon();

}  // namespace tessaly
