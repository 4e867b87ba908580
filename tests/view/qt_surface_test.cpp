#include "platform/qt/qt_surface.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QRect>
#include <cmath>
#include <limits>
#include <vector>

#include "game/board_state.h"
#include "game/puzzle.h"
#include "platform/qt/tile_sheets.h"
#include "platform/random.h"
#include "tests/support/gui_application.h"
#include "view/board_painting.h"
#include "view/themes.h"

namespace tessaly {
namespace {

// Sheets that stand in for the art: each sprite a solid colour of its own, with a marker pixel
// at (1, 2) so that a shifted or mirrored copy shows. The blank face (12) is pale in every
// theme, so that red, black and blue numbers stand out on it.
QRgb Solid(int theme, int sprite) {
    // The channels stay within 0 to 255 for the sheets and sprites in use: sprite 13 of theme 4 is
    // (215, 180, 70). The face runs from (250, 200, 250) to (250, 240, 250), which none of the
    // three ink tests below takes for ink.
    if (sprite == kFaceSprite) return qRgb(250, 200 + 10 * theme, 250);
    return qRgb(20 + 15 * sprite, 20 + 40 * theme, 200 - 10 * sprite);
}
QRgb Marker(int theme, int sprite) {
    // The mask turns round the three colour channels and leaves alpha alone. A channel can never
    // equal 255 minus itself, so the marker always differs from its sprite.
    return Solid(theme, sprite) ^ 0x00FFFFFF;
}
// The place is off both the diagonal and the middle: swapped axes would move the marker to (2, 1),
// a mirrored copy to (30, 2).
QRgb SpritePixel(int theme, int sprite, int px, int py) {
    return px == 1 && py == 2 ? Marker(theme, sprite) : Solid(theme, sprite);
}

TileSheetImages SyntheticSheets() {
    TileSheetImages sheets;
    for (int t = 0; t < kTileSets; ++t) {
        // A sheet is a single row of 14 sprites, 448 x 32 pixels, so x / 32 is the sprite and x %
        // 32 the column within it: x = 100 is column 4 of sprite 3.
        QImage sheet(kSpritesPerSheet * kCellPixels, 32, QImage::Format_RGB32);
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < sheet.width(); ++x)
                sheet.setPixel(x, y, SpritePixel(t, x / 32, x % 32, y));
        }
        sheets[static_cast<size_t>(t)] = sheet;
    }
    return sheets;
}

// The three ink tests leave a wide gap between them, so edge pixels blended with the pale face
// mostly count as none of the colours.
bool IsRed(QRgb c) {
    return qRed(c) >= 200 && qGreen(c) <= 60 && qBlue(c) <= 60;
}
bool IsBlue(QRgb c) {
    return qBlue(c) >= 200 && qRed(c) <= 60 && qGreen(c) <= 60;
}
bool IsBlack(QRgb c) {
    return qRed(c) <= 60 && qGreen(c) <= 60 && qBlue(c) <= 60;
}

class QtSurfaceTest : public testing::Test {
  protected:
    // Built anew for each test. Surfaces made in a test body are gone before the fixture and its
    // sheets are destroyed.
    TileSheetImages sheets_ = SyntheticSheets();
};

TEST_F(QtSurfaceTest, PaintsEverySpriteInItsCellAndNumbersInTheirColours) {
    BoardState s;
    Random random(3);
    NewGame(s, {0, 13, 3, 3}, random);  // 5 x 5, every tally negative
    // The column just right of the play area holds tallies, one for each of its rows. Its first
    // three become 0, 12 and -5, so that a black, a blue and a red tally are all on the board.
    const int tallyX = s.AreaX2 + 1;
    s.Num(tallyX, s.AreaY1) = 0;
    s.Num(tallyX, s.AreaY1 + 1) = 12;
    s.Num(tallyX, s.AreaY1 + 2) = -5;

    for (int16_t theme = 0; theme < kTileSets; ++theme) {
        SCOPED_TRACE(testing::Message() << "theme " << theme);
        s.Theme = theme;
        QtSurface surface(sheets_);
        ASSERT_TRUE(surface.SelectFont(kBoardFont));
        PaintBoard(s, surface);

        // What the widget does with the picture: draw it with a painter of its own.
        QImage shown(448, 448, QImage::Format_RGB32);
        {
            QPainter widget(&shown);
            widget.drawImage(0, 0, surface.Image());
        }
        // QImage counts two images of different formats as unequal, whatever their pixels, so the
        // surface's picture is converted first.
        ASSERT_EQ(shown, surface.Image().convertToFormat(QImage::Format_RGB32));

        for (int y = 0; y < kBoardCells; ++y) {
            for (int x = 0; x < kBoardCells; ++x) {
                const int sprite = SpriteOf(s.Kind(x, y), s.Num(x, y));
                int ink = 0, red = 0, blue = 0, black = 0;
                for (int py = 0; py < 32; ++py) {
                    for (int px = 0; px < 32; ++px) {
                        const QRgb c = shown.pixel(32 * x + px, 32 * y + py);
                        // Bare sprite pixels must be skipped before colours are counted: the
                        // face's marker is (5, 55, 5) in theme 0 and would pass for black ink.
                        if (c == SpritePixel(theme, sprite, px, py)) continue;
                        ++ink;
                        red += IsRed(c);
                        blue += IsBlue(c);
                        black += IsBlack(c);
                    }
                }
                SCOPED_TRACE(testing::Message() << "cell " << x << ", " << y);
                // A cell without a number must show its sprite untouched, which also catches a
                // number that spills over from the cell next to it.
                if (sprite != kFaceSprite) {
                    EXPECT_EQ(ink, 0);
                    continue;
                }
                // The number's corners stay clear, so the face's own corner pixels show.
                EXPECT_EQ(shown.pixel(32 * x + 1, 32 * y + 2), Marker(theme, sprite));
                EXPECT_EQ(shown.pixel(32 * x + 31, 32 * y + 31), Solid(theme, sprite));
                const int16_t num = s.Num(x, y);
                // Sign gives colour only to a tally. A clue is black even when negative, and a
                // tally of 0 is black too. More than four pixels are asked for, so a few stray
                // ones decide nothing.
                const bool isRed = s.Kind(x, y) == CellKind::Tally && num < 0;
                const bool isBlue = s.Kind(x, y) == CellKind::Tally && num > 0;
                EXPECT_EQ(red > 4, isRed) << red;
                EXPECT_EQ(blue > 4, isBlue) << blue;
                EXPECT_EQ(black > 4, !isRed && !isBlue) << black;
            }
        }
    }
}

TEST_F(QtSurfaceTest, ATextLineHasItsTopLeftAtTheGivenPoint) {
    for (const int points : {10, 26}) {
        SCOPED_TRACE(points);
        QtSurface surface(sheets_);
        // The whole board is filled with the face because 26 points are about 35 pixels, more than
        // a cell, so the larger "8" crosses into neighbouring cells.
        for (int i = 0; i < 196; ++i)
            surface.CopySprite(0, kFaceSprite, 32 * (i % 14), 32 * (i / 14));
        surface.SetFontSize(points);
        surface.SetTextColor(kBlack);
        const double width = surface.TextWidth("8");
        const double height = surface.TextHeight("8");
        surface.DrawText("8", 100, 100);

        // The box starts inside out, so the first ink pixel sets all four sides, and right stays
        // -1 if there is none.
        int left = 448, right = -1, top = 448, bottom = -1;
        for (int y = 0; y < 448; ++y) {
            for (int x = 0; x < 448; ++x) {
                // The background repeats every 32 pixels, so the remainders give the sprite pixel
                // that would show without the text.
                if (surface.Image().pixel(x, y) == SpritePixel(0, kFaceSprite, x % 32, y % 32))
                    continue;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
        ASSERT_GE(right, 0) << "nothing drawn";
        EXPECT_GE(left, 100);
        EXPECT_LE(right, 100 + width);
        EXPECT_GE(top, 100);
        EXPECT_LT(bottom, 100 + height);
        // "8" sits on the baseline, which is an ascent below the top of the line.
        EXPECT_GT(bottom, 100 + height / 2);
    }
}

TEST_F(QtSurfaceTest, FontsAreMeasuredInPointsAt96DotsPerInchAndAMissingOneIsRefused) {
    QtSurface surface(sheets_);
    ASSERT_TRUE(surface.SelectFont(kBoardFont));
    surface.SetFontSize(10);
    const double width10 = surface.TextWidth("CLEAR!!");
    const double height10 = surface.TextHeight("CLEAR!!");
    // 10 points are 13.3 pixels; a line is at least its em high.
    EXPECT_GE(height10, 13.3);
    // 13.4 is 10 points at 96 dots per inch, 10 * 96 / 72, rounded up. At 72 dots per inch the em
    // would be 10 pixels, at twice the density 26.7.
    EXPECT_LE(height10, 2 * 13.4);
    EXPECT_GT(width10, 0);

    for (int attempt = 0; attempt < 2; ++attempt) {  // the second answer comes remembered
        EXPECT_FALSE(surface.SelectFont("No Such Font Anywhere"));
        // A refused font must leave the earlier one selected, which the unchanged width shows.
        // Selecting another font and coming back then proves that the width does depend on the
        // font.
        EXPECT_DOUBLE_EQ(surface.TextWidth("CLEAR!!"), width10);
        ASSERT_TRUE(surface.SelectFont("Comic Sans MS"));  // its stand-in is installed here
        EXPECT_NE(surface.TextWidth("CLEAR!!"), width10);
        ASSERT_TRUE(surface.SelectFont(kBoardFont));
        EXPECT_DOUBLE_EQ(surface.TextWidth("CLEAR!!"), width10);
    }

    surface.SetFontSize(26);
    // 26 points over 10 points is 2.6. The tolerance leaves room for glyph widths and line heights
    // that do not scale exactly.
    EXPECT_NEAR(surface.TextWidth("CLEAR!!") / width10, 2.6, 0.2);
    EXPECT_NEAR(surface.TextHeight("CLEAR!!") / height10, 2.6, 0.2);
    surface.SetFontSize(10);
    // Back at 10 points the width must be the very same, so nothing measured at 26 may linger.
    EXPECT_DOUBLE_EQ(surface.TextWidth("CLEAR!!"), width10);
}

TEST_F(QtSurfaceTest, SpritesGoToTheNearestPixelAndAreClippedAtTheEdges) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const struct {
        // Sheets run from 0 to 4 and sprites from 0 to 13; the rows with -1, 5 or 14 lie just
        // outside and must draw nothing.
        int sheet;
        int sprite;
        // The places that are not finite, and 1e300, have to be turned away before they become
        // whole numbers, since C++ leaves such a conversion undefined. -31.4 goes to -31 and
        // leaves one column on the board, while -31.6 goes to -32 and leaves none.
        double x;
        double y;
        QRect changed;  // where the sprite lands; empty when nothing may change
    } cases[] = {
        {1, 5, 2.5, 3.5, {2, 4, 32, 32}},  // halves go to the even pixel
        {1, 5, -31.4, 440, {-31, 440, 32, 32}},
        {1, 5, 440.5, -20.5, {440, -20, 32, 32}},
        {1, 5, -31.6, 447.5, {}},
        {1, 5, 448, 0, {}},
        {1, 5, 0, 448, {}},
        {1, 5, kNaN, 0, {}},
        {1, 5, 0, -kInf, {}},
        {1, 5, 1e300, 0, {}},
        {-1, 5, 0, 0, {}},
        {5, 5, 0, 0, {}},
        {1, 14, 0, 0, {}},
        {1, -1, 0, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.sheet << "/" << c.sprite << " at " << c.x << ", " << c.y);
        QtSurface surface(sheets_);
        PaintBoard(BoardState{}, surface);  // all Floor, sheet 0
        const QImage before = surface.Image().copy();
        surface.CopySprite(c.sheet, c.sprite, c.x, c.y);
        int mismatches = 0;
        for (int y = 0; y < 448; ++y) {
            for (int x = 0; x < 448; ++x) {
                // The rectangle may start off the board, and the loop sees only what is left of
                // it. With its left side at -31, x = 0 asks for column 31 of the sprite. An empty
                // rectangle contains no point, so the picture must then be as before.
                const QRgb expected =
                    c.changed.contains(x, y)
                        ? SpritePixel(c.sheet, c.sprite, x - c.changed.left(), y - c.changed.top())
                        : before.pixel(x, y);
                mismatches += surface.Image().pixel(x, y) != expected;
            }
        }
        EXPECT_EQ(mismatches, 0);
    }
}

TEST_F(QtSurfaceTest, OnAHighDensityScreenSpritesArePixelPerfectAndTextIsDrawnFinely) {
    const struct {
        // A ratio of zero, below zero or not a number falls back to 1. The side is 448 times the
        // ratio, 672 at 1.5.
        double asked;
        double ratio;
        int side;
    } ratios[] = {{2, 2, 896},
                  {1.5, 1.5, 672},
                  {0, 1, 448},
                  {-2, 1, 448},
                  {std::numeric_limits<double>::quiet_NaN(), 1, 448}};
    for (const auto& r : ratios) {
        QtSurface surface(sheets_, r.asked);
        EXPECT_EQ(surface.Image().devicePixelRatio(), r.ratio) << r.asked;
        EXPECT_EQ(surface.Image().width(), r.side) << r.asked;
        EXPECT_EQ(surface.Image().height(), r.side) << r.asked;
    }

    QtSurface surface(sheets_, 2);
    surface.CopySprite(1, 3, 32, 64);
    int mismatches = 0;
    // The sprite at (32, 64) starts at device pixel (64, 128), and each of its pixels fills a 2 x
    // 2 block, so halving i and j leads back to the sheet.
    for (int j = 0; j < 64; ++j) {
        for (int i = 0; i < 64; ++i)
            mismatches += surface.Image().pixel(64 + i, 128 + j) != SpritePixel(1, 3, i / 2, j / 2);
    }
    EXPECT_EQ(mismatches, 0);

    // An enlarged low-resolution text would come in uniform 2 x 2 blocks; this one does not.
    for (int i = 0; i < 196; ++i)
        surface.CopySprite(0, kFaceSprite, 32 * (i % 14), 32 * (i / 14));
    surface.SetFontSize(26);
    surface.DrawText("Perfect!!", 100, 100);
    int fineBlocks = 0;
    // Point (100, 100) is device pixel (200, 200), and stepping by two from there keeps the blocks
    // in line with board pixels. The face beneath is uniform within each such block, so a block
    // with mixed colours can only come from the text.
    for (int y = 200; y < 400; y += 2) {
        for (int x = 200; x < 600; x += 2) {
            const QImage& im = surface.Image();
            const QRgb c = im.pixel(x, y);
            fineBlocks +=
                im.pixel(x + 1, y) != c || im.pixel(x, y + 1) != c || im.pixel(x + 1, y + 1) != c;
        }
    }
    EXPECT_GT(fineBlocks, 20);
}

std::vector<QRect> Rects(const ChangedArea& area) {
    return {area.begin(), area.end()};
}

TEST_F(QtSurfaceTest, ReportsTheRectanglesDrawnSinceItWasLastAsked) {
    const struct {
        const char* what;
        std::vector<QPointF> sprites;  // of sheet 0, in this order
        std::vector<QRect> changed;
    } cases[] = {
        {"nothing", {}, {}},
        {"wholly off the surface", {{448, 0}, {0, -32}}, {}},
        {"one, clipped at two edges", {{-10, 440}}, {{0, 440, 22, 8}}},
        {"side by side: one box", {{0, 0}, {32, 0}, {0, 32}, {32, 32}}, {{0, 0, 64, 64}}},
        {"cells, and a tile over them off the cells' grid",
         {{64, 64}, {96, 64}, {80.4, 90}},
         {{64, 64, 64, 32}, {80, 90, 32, 32}}},
        {"apart", {{0, 0}, {200, 200}}, {{0, 0, 32, 32}, {200, 200, 32, 32}}},
        {"two apart joined by a third", {{0, 0}, {64, 0}, {32, 0}}, {{0, 0, 96, 32}}},
        {"cells apart stay apart, a run going on down as one",
         {{0, 0}, {64, 0}, {96, 0}, {64, 32}, {96, 32}, {416, 416}, {128, 128}},
         {{0, 0, 32, 32}, {64, 0, 64, 64}, {128, 128, 32, 32}, {416, 416, 32, 32}}},
        {"more rectangles off the grid apart than are kept: one box round them",
         {{1, 0}, {100, 0}, {200, 0}, {300, 0}, {400, 400}},
         {{1, 0, 431, 432}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QtSurface surface(sheets_);
        for (const QPointF& p : c.sprites)
            surface.CopySprite(0, 10, p.x(), p.y());
        EXPECT_EQ(Rects(surface.TakeChanges()), c.changed);
        EXPECT_TRUE(surface.TakeChanges().IsEmpty());
    }

    // A text changes the pixels of its ink, and only those are reported; font, size and colour
    // change nothing.
    for (const auto cache : {QtSurface::TextCache::On, QtSurface::TextCache::Off}) {
        QtSurface surface(sheets_, 1, cache);
        for (int i = 0; i < 196; ++i)
            surface.CopySprite(0, kFaceSprite, 32 * (i % 14), 32 * (i / 14));
        const QImage before = surface.Image().copy();
        (void)surface.TakeChanges();
        surface.SelectFont(kBoardFont);
        surface.SetFontSize(26);
        surface.SetTextColor(kRed);
        EXPECT_TRUE(surface.TakeChanges().IsEmpty());
        surface.DrawText("-72", 150, 170);
        const std::vector<QRect> changed = Rects(surface.TakeChanges());
        ASSERT_EQ(changed.size(), 1u);
        EXPECT_TRUE(QRect(140, 160, 80, 60).contains(changed[0])) << changed[0].x();
        int outside = 0, inside = 0;
        for (int y = 0; y < 448; ++y) {
            for (int x = 0; x < 448; ++x) {
                const bool differs = surface.Image().pixel(x, y) != before.pixel(x, y);
                (changed[0].contains(x, y) ? inside : outside) += differs;
            }
        }
        EXPECT_EQ(outside, 0);
        EXPECT_GT(inside, 50);
    }
}

TEST_F(QtSurfaceTest, FilledRectanglesAreOpaqueAndClippedAndOnlyDrawnOnesCount) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    const struct {
        // The extreme rows are about overflow. kMax - 1 plus kMax does not fit an int, so the
        // right edge cannot simply be added up as one. kMin plus kMax is -1, still off the board,
        // while -10 plus kMax fits and covers all of it.
        int left, top, width, height;
        QRect changed;  // the pixels that take the colour; empty when nothing may change
    } cases[] = {
        {10, 20, 32, 1, {10, 20, 32, 1}},
        {-5, 440, 10, 20, {0, 440, 5, 8}},
        {447, 0, 1, 448, {447, 0, 1, 448}},
        {448, 0, 5, 5, {}},
        {0, -3, 5, 3, {}},
        {10, 10, 0, 5, {}},
        {10, 10, 5, -1, {}},
        {kMax - 1, 0, kMax, 1, {}},
        {kMin, kMin, kMax, kMax, {}},
        {-10, -10, kMax, kMax, {0, 0, 448, 448}},
    };
    // Three different channel values, so that a swapped pair would show.
    const Rgb colour{0x12AB34};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.left << ", " << c.top << ", " << c.width << " x " << c.height);
        QtSurface surface(sheets_);
        PaintBoard(BoardState{}, surface);
        // Drops the report of the board painting; otherwise the check after FillRect would find
        // changes even when the fill drew nothing.
        surface.TakeChanges();
        const QImage before = surface.Image().copy();
        surface.FillRect(c.left, c.top, c.width, c.height, colour);
        // A fill that is empty or wholly clipped away must not report a change, and one that
        // colours at least one pixel must.
        EXPECT_EQ(!surface.TakeChanges().IsEmpty(), !c.changed.isEmpty());
        int mismatches = 0;
        for (int y = 0; y < 448; ++y) {
            for (int x = 0; x < 448; ++x) {
                const QRgb expected =
                    c.changed.contains(x, y) ? qRgb(0x12, 0xAB, 0x34) : before.pixel(x, y);
                mismatches += surface.Image().pixel(x, y) != expected;
            }
        }
        EXPECT_EQ(mismatches, 0);
    }

    // On a high-density screen a pixel of the board is a block of device pixels.
    QtSurface fine(sheets_, 2);
    PaintBoard(BoardState{}, fine);
    // Board pixel (3, 4) is the block from (6, 8) to (7, 9). Two opposite corners of it are
    // checked, then the nearest pixels to the left, to the right and below.
    fine.FillRect(3, 4, 1, 1, colour);
    for (const QPoint p : {QPoint(6, 8), QPoint(7, 9)})
        EXPECT_EQ(fine.Image().pixel(p), qRgb(0x12, 0xAB, 0x34));
    for (const QPoint p : {QPoint(5, 8), QPoint(8, 9), QPoint(6, 10)})
        EXPECT_NE(fine.Image().pixel(p), qRgb(0x12, 0xAB, 0x34));
}

TEST_F(QtSurfaceTest, ASheetMadeForTheScreensDensityDrawsTheSamePixels) {
    TileSheetImages enlarged;
    for (size_t t = 0; t < enlarged.size(); ++t) {
        // The fast transformation takes the nearest pixel without blending, so each one becomes a
        // plain 2 x 2 block, the same as a 1x sheet enlarged during the copy. The ratio set on the
        // image marks it as made for this density.
        enlarged[t] = sheets_[t].scaled(896, 64, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        enlarged[t].setDevicePixelRatio(2);
    }
    QtSurface plain(sheets_, 2);
    QtSurface ready(enlarged, 2);
    for (QtSurface* surface : {&plain, &ready}) {
        surface->CopySprite(1, 3, 32, 64);
        // In device pixels these places are 895 and -40.5, so a single column stays on the
        // picture. The next sprite falls on 400.8 and 201.2, between device pixels, and both
        // surfaces must round it alike.
        surface->CopySprite(4, 13, 447.5, -20.25);  // clipped at two edges, half to even
        surface->CopySprite(2, 0, 200.4, 100.6);
    }
    EXPECT_EQ(plain.Image(), ready.Image());
}

// The sheets are borrowed: one replaced, or changed while its sprite waits to be drawn, is copied
// as it is now, at 1x and 2x, where a block's rows are copied straight from the sheet.
TEST_F(QtSurfaceTest, ASheetReplacedOrChangedIsCopiedAsItIsNow) {
    for (const int ratio : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "ratio " << ratio);
        TileSheetImages sheets;
        for (size_t t = 0; t < sheets.size(); ++t) {
            sheets[t] = sheets_[t].scaled(448 * ratio, 32 * ratio);
            sheets[t].setDevicePixelRatio(ratio);
        }
        QtSurface surface(sheets, ratio);
        const auto at = [&](int x, int y) { return surface.Image().pixel(x * ratio, y * ratio); };
        surface.CopySprite(0, 3, 0, 0);
        EXPECT_EQ(at(5, 5), Solid(0, 3));

        QImage other(sheets[0].size(), QImage::Format_RGB32);
        other.fill(qRgb(1, 2, 3));
        other.setDevicePixelRatio(ratio);
        sheets[0] = other;  // the old sheet's pixels are gone
        surface.CopySprite(0, 3, 32, 0);
        EXPECT_EQ(at(32 + 5, 5), qRgb(1, 2, 3));

        surface.CopySprite(0, 3, 64, 0);  // waits for the next drawing
        sheets[0].setPixel((3 * 32 + 5) * ratio, 5 * ratio, qRgb(9, 8, 7));
        EXPECT_EQ(at(64 + 5, 5), qRgb(9, 8, 7));
        EXPECT_EQ(at(32 + 5, 5), qRgb(1, 2, 3));
    }
}

// The game's sheets made for a ratio hold each sprite at 32 x ratio whole pixels; a sprite copied
// to a cell is those pixels as they stand, also for a ratio between two drawings.
TEST(QtSurfaceWithTheGamesSheets, ASheetMadeForTheRatioIsCopiedPixelForPixel) {
    for (const double ratio : {1.25, 1.5, 1.75, 2.0, 2.5, 3.0}) {
        SCOPED_TRACE(testing::Message() << "ratio " << ratio);
        TileSheetImages sheets;
        for (int t = 0; t < kTileSets; ++t)
            sheets[static_cast<size_t>(t)] = LoadTileSheet(t, ratio);
        // 32 times each of these ratios is whole, 40 at 1.25 and 56 at 1.75, so the cast cuts
        // nothing off.
        const int side = static_cast<int>(32 * ratio);
        QtSurface surface(sheets, ratio);
        int mismatches = 0;
        for (int t = 0; t < kTileSets; ++t) {
            for (int s = 0; s < kSpritesPerSheet; ++s) {
                // The sprite number is the column, and each tile set has a row of its own, 1, 3,
                // 5, 7 and 9, so no copy covers another.
                const int cx = s, cy = t * 2 + 1;
                surface.CopySprite(t, s, 32 * cx, 32 * cy);
                const QImage& sheet = sheets[static_cast<size_t>(t)];
                for (int y = 0; y < side; ++y) {
                    for (int x = 0; x < side; ++x) {
                        mismatches += surface.Image().pixel(cx * side + x, cy * side + y) !=
                                      sheet.pixel(s * side + x, y);
                    }
                }
            }
        }
        EXPECT_EQ(mismatches, 0);

        // Clipped at the edges (places that are whole device pixels at every ratio here), what
        // lies on the picture is still the sprite's own pixels.
        for (const QPoint at : {QPoint(-20, 428), QPoint(428, -8), QPoint(-28, -28)}) {
            SCOPED_TRACE(testing::Message() << "at " << at.x() << ", " << at.y());
            surface.CopySprite(3, 9, at.x(), at.y());
            // The coordinates are multiples of 4 and the ratios multiples of a quarter, so the
            // products are whole: -28 becomes -35 at 1.25.
            const QRect device(QPoint(qRound(at.x() * ratio), qRound(at.y() * ratio)),
                               QSize(side, side));
            const QRect shown = device & surface.Image().rect();
            // With nothing on the picture the loops below would not run, and the check would pass
            // without comparing a pixel.
            ASSERT_FALSE(shown.isEmpty());
            int off = 0;
            for (int y = shown.top(); y <= shown.bottom(); ++y) {
                for (int x = shown.left(); x <= shown.right(); ++x) {
                    // Subtracting the device rectangle's corner gives the place within the sprite.
                    // At ratio 2 and x = -28 the corner is at -56, so picture column 0 must show
                    // the sprite's column 56.
                    off += surface.Image().pixel(x, y) !=
                           sheets[3].pixel(9 * side + x - device.left(), y - device.top());
                }
            }
            EXPECT_EQ(off, 0);
        }
    }
}

// Moved to a screen of another density, the surface starts afresh at its ratio and then paints
// exactly what a surface made at that ratio paints, kept texts included.
TEST_F(QtSurfaceTest, ANewRatioStartsAPictureThatPaintsAsASurfaceMadeForIt) {
    BoardState s;
    Random random(5);
    NewGame(s, {0, 13, 5, 4}, random);
    QtSurface surface(sheets_, 1);
    PaintBoard(s, surface);
    PaintBoard(s, surface);  // numbers now kept
    EXPECT_GT(surface.KeptTextCount(), 0);
    // Clears the report of the two paintings, so that what follows shows only what
    // SetDevicePixelRatio itself changes.
    surface.TakeChanges();

    EXPECT_FALSE(surface.SetDevicePixelRatio(1));
    EXPECT_TRUE(surface.TakeChanges().IsEmpty()) << "nothing changes at the same ratio";
    // The surface is at 1 already, so falling back to 1 is no change and the answer is false.
    EXPECT_FALSE(surface.SetDevicePixelRatio(std::numeric_limits<double>::quiet_NaN()))
        << "a ratio that is no number is 1";

    ASSERT_TRUE(surface.SetDevicePixelRatio(2));
    EXPECT_EQ(surface.Image().devicePixelRatio(), 2.0);
    EXPECT_EQ(surface.Image().size(), QSize(896, 896));
    EXPECT_EQ(surface.KeptTextCount(), 0) << "what was kept at 1x does not fit";
    const ChangedArea changed = surface.TakeChanges();
    ASSERT_EQ(changed.end() - changed.begin(), 1);
    // The report is in board pixels, hence 448 although the picture is now 896 to a side.
    EXPECT_EQ(*changed.begin(), QRect(0, 0, 448, 448)) << "the whole picture is new";

    QtSurface fresh(sheets_, 2);
    // The first pass finds nothing kept on either surface, the second can copy what the first
    // kept. Both must match, so a text kept at the old ratio would show in one of them.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "texts drawn" : "texts kept");
        PaintBoard(s, surface);
        PaintBoard(s, fresh);
        EXPECT_TRUE(surface.Image() == fresh.Image());
    }
    EXPECT_GT(surface.KeptTextCount(), 0);

    // The way back is checked too, with numbers kept at ratio 2 that must not turn up in a picture
    // at ratio 1.
    ASSERT_TRUE(surface.SetDevicePixelRatio(1));
    QtSurface plain(sheets_, 1);
    PaintBoard(s, surface);
    PaintBoard(s, plain);
    EXPECT_TRUE(surface.Image() == plain.Image()) << "and back";
}

}  // namespace
}  // namespace tessaly
