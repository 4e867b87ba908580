#pragma once

#include <QIcon>
#include <QImage>
#include <array>

namespace tessaly {

// The five tile sheets of themes A to E (Img(0) to Img(4)), loaded from the resources that the
// `art` library compiles in, each converted once to a format QPainter copies from quickly. A
// sheet that cannot be loaded comes back null.
std::array<QImage, 5> LoadTileSheets();

// One of them, for a theme 0 to 4 (null for any other). For a high-density screen whose ratio
// makes whole sprites (32 x ratio whole pixels), the sheet comes enlarged pixel for pixel, with
// that ratio set, so that drawing it needs no scaling.
QImage LoadTileSheet(int theme, double devicePixelRatio = 1.0);

// The window icon from its 16- and 32-pixel pictures.
QIcon LoadWindowIcon();

}  // namespace tessaly
