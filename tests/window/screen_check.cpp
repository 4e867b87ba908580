// Checks a screenshot of the game's window: its inner size, and that the board's 448 x 448
// pixels start just inside the surface's 2-pixel border, each 32 x 32 block one of the sprites.
#include <QGuiApplication>
#include <QImage>
#include <cstdio>

#include "platform/qt/tile_sheets.h"

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: screen-check SCREENSHOT.png\n");
        return 2;
    }
    const QImage shot =
        QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    if (shot.size() != QSize(452, 500)) {
        std::fprintf(stderr, "window inner size %dx%d, expected 452x500\n", shot.width(),
                     shot.height());
        return 1;
    }
    const auto sheets = tessaly::LoadTileSheets();
    const QImage& sheet = sheets[0];
    int matched = 0;
    for (int cy = 0; cy < 14; ++cy) {
        for (int cx = 0; cx < 14; ++cx) {
            const QImage cell = shot.copy(2 + 32 * cx, 50 + 32 * cy, 32, 32);
            for (int sprite = 0; sprite < 14; ++sprite) {
                // Clue and tally cells carry a number over their sprite: compare the rim only.
                const bool rimOnly = sprite == 12;
                bool same = true;
                for (int y = 0; y < 32 && same; ++y) {
                    for (int x = 0; x < 32 && same; ++x) {
                        if (rimOnly && x > 0 && x < 31 && y > 0 && y < 31) continue;
                        same = cell.pixel(x, y) == sheet.pixel(32 * sprite + x, y);
                    }
                }
                if (same) {
                    ++matched;
                    break;
                }
            }
        }
    }
    if (matched != 196) {
        std::fprintf(stderr, "%d of 196 cells show a sprite of tile set A where expected\n",
                     matched);
        return 1;
    }
    std::printf("window 452x500, board 448x448 at (2, 50): all 196 cells in place\n");
    return 0;
}
