#pragma once

#include <QImage>

#include "platform/dimensions.h"
#include "platform/qt/qt_surface.h"
#include "platform/qt/tile_sheets.h"

namespace tessaly::test {

// The game's own sheets, made for a screen of `ratio` as the window makes them, or left at 1x.
inline TileSheetImages GameSheets(double ratio, bool enlarged = true) {
    TileSheetImages sheets;
    for (int t = 0; t < kTileSets; ++t)
        sheets[static_cast<size_t>(t)] = LoadTileSheet(t, enlarged ? ratio : 1.0);
    return sheets;
}

// How many pixels of two pictures of one size differ.
inline int Mismatches(const QImage& a, const QImage& b) {
    if (a == b) return 0;
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    }
    return count;
}

}  // namespace tessaly::test
