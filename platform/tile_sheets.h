#pragma once

#include <QIcon>
#include <QImage>
#include <array>

namespace tessaly {

// The five tile sheets of themes A to E (Img(0) to Img(4)), loaded from the resources that the
// `art` library compiles in, each converted once to a format QPainter copies from quickly. A
// sheet that cannot be loaded comes back null.
std::array<QImage, 5> LoadTileSheets();

// One of them, for a theme 0 to 4 (null for any other).
QImage LoadTileSheet(int theme);

// The window icon from its 16- and 32-pixel pictures.
QIcon LoadWindowIcon();

}  // namespace tessaly
