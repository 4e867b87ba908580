// What the game's window shows, read from its pixels: the sprites of the tile sheets on the
// board's 14 x 14 cells of 32 x 32 pixels, just inside the surface's 2-pixel border under the
// 48-pixel settings row.
//
//   screen-check SCREENSHOT.png
//       the window's inner size is 452 x 500 and every one of the 196 cells shows a sprite of
//       tile set A
//   screen-check --wait-board WINDOW [SET]
//       waits until the mapped window shows its board: 150 of the 196 cells or more each a
//       sprite of one tile set (SET, 0 to 4, when given), whatever a banner covers
//   screen-check --wait-sprite WINDOW LEFT TOP SPRITE
//       waits until the 32 x 32 pixels whose top-left corner is (LEFT, TOP) of the board show
//       sprite SPRITE of any set: tile 0 to 9 (in its cell, or a held one where it was drawn),
//       10 Floor, 11 Hole, 12 a clue or tally (its rim), 13 Corner
//   screen-check --wait-zoomed-board WINDOW ZOOM
//       waits until the mapped window, on a screen of ratio 1, is as large as the zoom (1, 1.25,
//       1.5, 2, 2.5 or 3) makes it and shows its board drawn from the sheets made for that ratio,
//       150 of the 196 cells or more
//   screen-check --scaled-board SCREENSHOT SCALE [X Y NUMBER]
//       the screenshot, SCALE pixels to each of the window's (1, 2 or 3), of the window's inside
//       shows the board drawn from the SCALE x drawing of one tile set, all 196 cells, and cell
//       (X, Y) tile NUMBER when given; it waits for nothing
//
// A wait gives up after 30 s, saying what the window showed last.
#include <time.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "platform/qt/tile_sheets.h"

namespace {

using Sheets = std::array<QImage, tessaly::kTileSets>;

constexpr int kCells = 14;
constexpr int kCell = 32;
constexpr int kBoardLeft = 2;
constexpr int kBoardTop = 50;
constexpr int kSprites = 14;     // tiles 0 to 9, Floor, Hole, clue and tally, Corner
constexpr int kClueSprite = 12;  // clue and tally cells carry a number over it
constexpr int kShownCells = 150;
constexpr double kWaitSeconds = 30;

// Whether the block of `shot` at (left, top) is sprite `sprite` of `sheet`, both `scale` times
// 32 pixels a side; a clue's sprite is compared by its rim only, the number being drawn over it.
bool ShowsSprite(const QImage& shot, int left, int top, const QImage& sheet, int sprite,
                 int scale = 1) {
    const int cell = kCell * scale;
    if (left < 0 || top < 0 || left + cell > shot.width() || top + cell > shot.height())
        return false;
    const bool rimOnly = sprite == kClueSprite;
    for (int y = 0; y < cell; ++y) {
        for (int x = 0; x < cell; ++x) {
            if (rimOnly && x > 0 && x < cell - 1 && y > 0 && y < cell - 1) continue;
            if (shot.pixel(left + x, top + y) != sheet.pixel(cell * sprite + x, y)) return false;
        }
    }
    return true;
}

// How many of the board's cells show some sprite of `sheet`, drawn at `scale`.
int CellsShown(const QImage& shot, const QImage& sheet, int scale = 1) {
    const int cell = kCell * scale;
    int shown = 0;
    for (int cy = 0; cy < kCells; ++cy) {
        for (int cx = 0; cx < kCells; ++cx) {
            for (int sprite = 0; sprite < kCells; ++sprite) {
                if (ShowsSprite(shot, scale * kBoardLeft + cell * cx, scale * kBoardTop + cell * cy,
                                sheet, sprite, scale)) {
                    ++shown;
                    break;
                }
            }
        }
    }
    return shown;
}

// The window's inside as the X server has it, or none while it is not viewable.
std::optional<QImage> Grab(xcb_connection_t* c, xcb_window_t window) {
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    if (!geometry) return std::nullopt;
    const int width = geometry->width;
    const int height = geometry->height;
    const int depth = geometry->depth;
    std::free(geometry);
    if (depth != 24 && depth != 32) return std::nullopt;
    xcb_get_image_reply_t* image = xcb_get_image_reply(
        c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, static_cast<uint16_t>(width),
                      static_cast<uint16_t>(height), ~0u),
        nullptr);
    if (!image) return std::nullopt;
    const int bytes = xcb_get_image_data_length(image);
    std::optional<QImage> shot;
    if (bytes == width * height * 4) {
        // 32 bits a pixel, blue first: Qt's RGB32 on a little-endian machine.
        shot = QImage(xcb_get_image_data(image), width, height, width * 4, QImage::Format_RGB32)
                   .copy();
    }
    std::free(image);
    return shot;
}

double Seconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// Grabs the window until `shows` accepts a picture of it; `describe` tells what the last one
// showed when the time is up.
int WaitFor(const char* windowText, const std::function<bool(const QImage&)>& shows,
            const std::function<std::string(const std::optional<QImage>&)>& describe) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "screen-check: no display\n");
        return 1;
    }
    const auto window = static_cast<xcb_window_t>(std::strtoul(windowText, nullptr, 0));
    const double end = Seconds() + kWaitSeconds;
    std::optional<QImage> shot;
    for (;;) {
        shot = Grab(c, window);
        if (shot && shows(*shot)) break;
        if (Seconds() > end) {
            std::fprintf(stderr, "screen-check: after %.0f s window %s %s\n", kWaitSeconds,
                         windowText, describe(shot).c_str());
            xcb_disconnect(c);
            return 1;
        }
        // A poll with a deadline: a frame is ready in milliseconds, and a grab costs about one.
        const timespec pause{0, 20'000'000};
        nanosleep(&pause, nullptr);
    }
    xcb_disconnect(c);
    return 0;
}

int CheckScreenshot(const char* file, const Sheets& sheets) {
    const QImage shot = QImage(QString::fromLocal8Bit(file)).convertToFormat(QImage::Format_RGB32);
    if (shot.size() != QSize(452, 500)) {
        std::fprintf(stderr, "window inner size %dx%d, expected 452x500\n", shot.width(),
                     shot.height());
        return 1;
    }
    const int matched = CellsShown(shot, sheets[0]);
    if (matched != kCells * kCells) {
        std::fprintf(stderr, "%d of 196 cells show a sprite of tile set A where expected\n",
                     matched);
        return 1;
    }
    std::printf("window 452x500, board 448x448 at (2, 50): all 196 cells in place\n");
    return 0;
}

int WaitForBoard(const char* window, std::optional<int> set, const Sheets& sheets) {
    const auto best = [&](const QImage& shot) {
        std::pair<int, int> most{0, 0};  // cells, set
        for (int s = 0; s < tessaly::kTileSets; ++s) {
            if (set && s != *set) continue;
            const int shown = CellsShown(shot, sheets[static_cast<size_t>(s)]);
            if (shown > most.first) most = {shown, s};
        }
        return most;
    };
    return WaitFor(
        window, [&](const QImage& shot) { return best(shot).first >= kShownCells; },
        [&](const std::optional<QImage>& shot) {
            if (!shot) return std::string("could not be read (not mapped?)");
            const auto [cells, s] = best(*shot);
            return "showed " + std::to_string(cells) + " of 196 cells of tile set " +
                   std::string(1, static_cast<char>('A' + s)) + ": no board";
        });
}

// The zoomed window of a screen of ratio 1: its inside's size, and where its board's cells lie,
// each `cell` pixels a side.
struct Zoomed {
    QSize inside;
    int left, top, cell;
};
Zoomed ZoomedWindow(double zoom) {
    const int border = static_cast<int>(std::floor(2 * zoom + 0.5));
    const int side = 2 * border + static_cast<int>(std::ceil(448 * zoom));
    const auto top = static_cast<int>(std::lround(48 * zoom));
    const int width = std::max(side, static_cast<int>(std::lround(353 * zoom)));
    return {QSize(width, top + side), border, top + border,
            static_cast<int>(std::lround(kCell * zoom))};
}

int WaitForZoomedBoard(const char* window, double zoom) {
    const Zoomed z = ZoomedWindow(zoom);
    Sheets sheets;
    for (int s = 0; s < tessaly::kTileSets; ++s)
        sheets[static_cast<size_t>(s)] = tessaly::LoadTileSheet(s, zoom);
    const auto shown = [&](const QImage& shot) {
        int most = 0;
        for (const QImage& sheet : sheets) {
            int cells = 0;
            for (int c = 0; c < kCells * kCells; ++c) {
                for (int sprite = 0; sprite < kSprites; ++sprite) {
                    const int x = z.left + c % kCells * z.cell, y = z.top + c / kCells * z.cell;
                    bool same = x + z.cell <= shot.width() && y + z.cell <= shot.height();
                    const bool rimOnly = sprite == kClueSprite;
                    for (int dy = 0; same && dy < z.cell; ++dy) {
                        for (int dx = 0; same && dx < z.cell; ++dx) {
                            if (rimOnly && dx > 0 && dx < z.cell - 1 && dy > 0 && dy < z.cell - 1)
                                continue;
                            same =
                                shot.pixel(x + dx, y + dy) == sheet.pixel(z.cell * sprite + dx, dy);
                        }
                    }
                    if (same) {
                        ++cells;
                        break;
                    }
                }
            }
            most = std::max(most, cells);
        }
        return most;
    };
    return WaitFor(
        window,
        [&](const QImage& shot) { return shot.size() == z.inside && shown(shot) >= kShownCells; },
        [&](const std::optional<QImage>& shot) {
            if (!shot) return std::string("could not be read (not mapped?)");
            return "was " + std::to_string(shot->width()) + "x" + std::to_string(shot->height()) +
                   " (zoom " + std::to_string(zoom) + " makes it " +
                   std::to_string(z.inside.width()) + "x" + std::to_string(z.inside.height()) +
                   ") and showed " + std::to_string(shot->size() == z.inside ? shown(*shot) : 0) +
                   " of 196 cells drawn for that ratio";
        });
}

int WaitForSprite(const char* window, int left, int top, int number, const Sheets& sheets) {
    const auto shown = [&](const QImage& shot) {
        for (const QImage& sheet : sheets) {
            if (ShowsSprite(shot, kBoardLeft + left, kBoardTop + top, sheet, number)) return true;
        }
        return false;
    };
    return WaitFor(window, shown, [&](const std::optional<QImage>& shot) {
        return std::string(shot ? "did not show" : "could not be read, let alone show") +
               " sprite " + std::to_string(number) + " at " + std::to_string(left) + "," +
               std::to_string(top) + " of the board";
    });
}

// The board of a screenshot taken at `scale` against the sheets drawn for that scale, as
// LoadTileSheet gives them to a screen of that ratio.
int CheckScaledBoard(const char* file, int scale, std::optional<std::array<int, 3>> tile) {
    const QImage shot = QImage(QString::fromLocal8Bit(file)).convertToFormat(QImage::Format_RGB32);
    const QSize inside(452 * scale, 500 * scale);
    if (shot.size() != inside) {
        std::fprintf(stderr, "screenshot %dx%d, expected the window's inside at %dx: %dx%d\n",
                     shot.width(), shot.height(), scale, inside.width(), inside.height());
        return 1;
    }
    std::pair<int, int> most{0, 0};  // cells, set
    for (int s = 0; s < tessaly::kTileSets; ++s) {
        const QImage sheet = tessaly::LoadTileSheet(s, scale);
        const int shown = CellsShown(shot, sheet, scale);
        if (shown > most.first) most = {shown, s};
    }
    const char set = static_cast<char>('A' + most.second);
    if (most.first != kCells * kCells) {
        std::fprintf(stderr, "%d of 196 cells show a sprite of the %dx drawing (most: set %c)\n",
                     most.first, scale, set);
        return 1;
    }
    if (tile) {
        const auto [x, y, number] = *tile;
        const int cell = kCell * scale;
        if (!ShowsSprite(shot, scale * kBoardLeft + cell * x, scale * kBoardTop + cell * y,
                         tessaly::LoadTileSheet(most.second, scale), number, scale)) {
            std::fprintf(stderr, "cell (%d, %d) does not show tile %d\n", x, y, number);
            return 1;
        }
    }
    std::printf("all 196 cells drawn from the %dx drawing of tile set %c", scale, set);
    if (tile) std::printf(", tile %d on (%d, %d)", (*tile)[2], (*tile)[0], (*tile)[1]);
    std::printf("\n");
    return 0;
}

bool ParseInt(const char* text, int& value) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (*text == '\0' || *end != '\0' || v < -100000 || v > 100000) return false;
    value = static_cast<int>(v);
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Only the tile sheets are needed of Qt here, never a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const Sheets sheets = tessaly::LoadTileSheets();
    const std::string mode = argc > 1 ? argv[1] : "";
    int set = 0;
    int left = 0;
    int top = 0;
    int number = 0;
    if (argc == 2 && mode[0] != '-') return CheckScreenshot(argv[1], sheets);
    if (mode == "--wait-board" && argc == 3) return WaitForBoard(argv[2], std::nullopt, sheets);
    if (mode == "--wait-board" && argc == 4 && ParseInt(argv[3], set) && set >= 0 &&
        set < tessaly::kTileSets)
        return WaitForBoard(argv[2], set, sheets);
    if (mode == "--wait-sprite" && argc == 6 && ParseInt(argv[3], left) && ParseInt(argv[4], top) &&
        ParseInt(argv[5], number) && number >= 0 && number < kSprites)
        return WaitForSprite(argv[2], left, top, number, sheets);
    if (mode == "--wait-zoomed-board" && argc == 4) {
        const double zoom = std::strtod(argv[3], nullptr);
        if (zoom >= 1 && zoom <= 3) return WaitForZoomedBoard(argv[2], zoom);
    }
    int scale = 0;
    std::array<int, 3> tile{};
    if (mode == "--scaled-board" && (argc == 4 || argc == 7) && ParseInt(argv[3], scale) &&
        scale >= 1 && scale <= 3) {
        if (argc == 4) return CheckScaledBoard(argv[2], scale, std::nullopt);
        if (ParseInt(argv[4], tile[0]) && ParseInt(argv[5], tile[1]) &&
            ParseInt(argv[6], tile[2]) && tile[0] >= 0 && tile[0] < kCells && tile[1] >= 0 &&
            tile[1] < kCells && tile[2] >= 0 && tile[2] <= 9)
            return CheckScaledBoard(argv[2], scale, tile);
    }
    std::fprintf(stderr,
                 "usage: screen-check SCREENSHOT.png\n"
                 "       screen-check --wait-board WINDOW [SET]\n"
                 "       screen-check --wait-sprite WINDOW LEFT TOP SPRITE\n"
                 "       screen-check --wait-zoomed-board WINDOW ZOOM\n"
                 "       screen-check --scaled-board SCREENSHOT SCALE [X Y NUMBER]\n");
    return 2;
}
