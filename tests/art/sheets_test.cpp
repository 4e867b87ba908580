#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QSet>
#include <memory>

#include "art/art.h"
#include "platform/qt/tile_sheets.h"

namespace tessaly {
namespace {

constexpr int kFloorSprite = 10, kHoleSprite = 11, kClueSprite = 12, kCornerSprite = 13;
constexpr char kThemes[] = "ABCDE";
constexpr int kScales[] = {1, 2, 3};

// A tile set's sheet as drawn at a scale, as the resource holds it.
QImage Drawn(int theme, int scale) {
    return QImage(kSheetResourcesAt[scale - 1][theme]);
}

// Sprite s of a sheet whose sprites are `side` pixels across, in RGB.
QImage Sprite(const QImage& sheet, int s, int side = 32) {
    return sheet.copy(side * s, 0, side, side).convertToFormat(QImage::Format_RGB32);
}

bool SameSprite(const QImage& sheet, int a, int b) {
    return Sprite(sheet, a, sheet.height()) == Sprite(sheet, b, sheet.height());
}

int DistinctColours(const QImage& img) {
    QSet<QRgb> colours;
    const QImage argb = img.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            colours.insert(argb.pixel(x, y));
    return int(colours.size());
}

bool Opaque(const QImage& img) {
    const QImage argb = img.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(argb.pixel(x, y)) != 255) return false;
    return true;
}

TEST(TileSheets, EachIsAnOpaquePaletteStripOfFourteenSpritesAtEveryScale) {
    for (int scale : kScales) {
        for (int t = 0; t < 5; ++t) {
            SCOPED_TRACE(testing::Message() << "theme " << kThemes[t] << " at " << scale << "x");
            const QImage sheet = Drawn(t, scale);
            ASSERT_FALSE(sheet.isNull()) << "resource missing from the executable";
            EXPECT_EQ(sheet.size(), QSize(448, 32) * scale);
            EXPECT_EQ(sheet.format(), QImage::Format_Indexed8);
            EXPECT_TRUE(Opaque(sheet));
            EXPECT_LE(DistinctColours(sheet), 256);
        }
    }
}

TEST(TileSheets, TheTenTilesOfEveryThemeDifferPairwise) {
    for (int scale : kScales) {
        for (int t = 0; t < 5; ++t) {
            const QImage sheet = Drawn(t, scale);
            for (int a = 0; a <= 9; ++a)
                for (int b = a + 1; b <= 9; ++b)
                    EXPECT_FALSE(SameSprite(sheet, a, b))
                        << "theme " << kThemes[t] << " at " << scale << "x: tiles " << a << " and "
                        << b;
        }
    }
}

// Empty play-area cells are marked in every theme but E, whose felt and blank tile serve twice.
TEST(TileSheets, FloorHoleAndBlankFaceMatchOnlyWhereTheThemeSharesThem) {
    for (int scale : kScales) {
        SCOPED_TRACE(testing::Message() << scale << "x");
        for (int t = 0; t < 4; ++t) {
            const QImage sheet = Drawn(t, scale);
            EXPECT_FALSE(SameSprite(sheet, kFloorSprite, kHoleSprite)) << "theme " << kThemes[t];
            EXPECT_FALSE(SameSprite(sheet, 0, kClueSprite)) << "theme " << kThemes[t];
            EXPECT_FALSE(SameSprite(sheet, kClueSprite, kCornerSprite)) << "theme " << kThemes[t];
        }
        const QImage bamboo = Drawn(4, scale);
        EXPECT_TRUE(SameSprite(bamboo, kFloorSprite, kHoleSprite));
        EXPECT_TRUE(SameSprite(bamboo, 0, kClueSprite));
        EXPECT_FALSE(SameSprite(bamboo, kClueSprite, kCornerSprite));
        EXPECT_FALSE(SameSprite(bamboo, kFloorSprite, kClueSprite));
    }
}

// A 32 x 32 picture as three channels of doubles, row first.
using Channels = std::array<std::array<double, 3>, 32 * 32>;

// Each k x k block of a sprite drawn at scale k averaged into one pixel: the sprite as a 1x
// screen would show it scaled down.
Channels ScaledDown(const QImage& sprite, int k) {
    Channels out{};
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            for (int j = 0; j < k; ++j) {
                for (int i = 0; i < k; ++i) {
                    const QRgb c = sprite.pixel(x * k + i, y * k + j);
                    out[size_t(y * 32 + x)][0] += qRed(c) / double(k * k);
                    out[size_t(y * 32 + x)][1] += qGreen(c) / double(k * k);
                    out[size_t(y * 32 + x)][2] += qBlue(c) / double(k * k);
                }
            }
        }
    }
    return out;
}

// Each pixel the mean of its 3 x 3 neighbourhood (within the picture): textures drawn grain by
// grain at a finer size compare by their tone, not grain for grain.
Channels Blurred(const Channels& in) {
    Channels out{};
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            int n = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    if (x + dx < 0 || y + dy < 0 || x + dx > 31 || y + dy > 31) continue;
                    ++n;
                    for (size_t c = 0; c < 3; ++c)
                        out[size_t(y * 32 + x)][c] += in[size_t((y + dy) * 32 + x + dx)][c];
                }
            }
            for (size_t c = 0; c < 3; ++c)
                out[size_t(y * 32 + x)][c] /= n;
        }
    }
    return out;
}

// Every 2x and 3x sprite is drawn at its own size: it is not the 1x sprite enlarged pixel for
// pixel, yet scaled back down it is the 1x sprite in outline and colour.
//
// Drawn: the blocks that could differ are those of the 1x sprite's edges (a pixel with a
// 4-neighbour of another colour), since a flat area drawn finer is the same flat area; at least
// a fifth of them differ from the enlarged 1x pixel in every sprite (straight lines drawn finer
// are straight lines still), and at least a third over each whole sheet. An enlarged sprite
// differs in none.
//
// The same design: scaled down by averaging each block, then both pictures blurred over 3 x 3
// pixels, no channel of any pixel is more than 96 of 255 off and the mean difference is at most
// 12. A figure moved by a logical pixel, a missing stroke or another colour is more than that.
TEST(TileSheets, EveryFinerSpriteIsDrawnAtItsSizeNotEnlarged) {
    for (int t = 0; t < 5; ++t) {
        const QImage plain = Drawn(t, 1).convertToFormat(QImage::Format_RGB32);
        for (int k : {2, 3}) {
            const QImage fine = Drawn(t, k).convertToFormat(QImage::Format_RGB32);
            ASSERT_EQ(fine.size(), plain.size() * k);
            int sheetEdges = 0, sheetRedrawn = 0;
            for (int s = 0; s < 14; ++s) {
                SCOPED_TRACE(testing::Message()
                             << "theme " << kThemes[t] << " at " << k << "x, sprite " << s);
                const QImage one = Sprite(plain, s);
                const QImage drawn = Sprite(fine, s, 32 * k);
                EXPECT_TRUE(Opaque(drawn));
                int edges = 0, redrawn = 0;
                for (int y = 0; y < 32; ++y) {
                    for (int x = 0; x < 32; ++x) {
                        const QRgb c = one.pixel(x, y);
                        bool edge = false;
                        for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                            const int nx = x + dx, ny = y + dy;
                            edge |=
                                nx >= 0 && ny >= 0 && nx < 32 && ny < 32 && one.pixel(nx, ny) != c;
                        }
                        if (!edge) continue;
                        ++edges;
                        bool differs = false;
                        for (int j = 0; j < k && !differs; ++j)
                            for (int i = 0; i < k && !differs; ++i)
                                differs = drawn.pixel(x * k + i, y * k + j) != c;
                        redrawn += differs;
                    }
                }
                EXPECT_GE(redrawn * 5, edges) << redrawn << " of " << edges << " edge blocks";
                sheetEdges += edges;
                sheetRedrawn += redrawn;

                const Channels a = Blurred(ScaledDown(drawn, k)), b = Blurred(ScaledDown(one, 1));
                double worst = 0, total = 0;
                for (size_t p = 0; p < a.size(); ++p) {
                    for (size_t c = 0; c < 3; ++c) {
                        const double d = std::abs(a[p][c] - b[p][c]);
                        worst = std::max(worst, d);
                        total += d;
                    }
                }
                EXPECT_LE(worst, 96.0);
                EXPECT_LE(total / (a.size() * 3), 12.0);
            }
            EXPECT_GE(sheetRedrawn * 3, sheetEdges)
                << "theme " << kThemes[t] << " at " << k << "x: " << sheetRedrawn << " of "
                << sheetEdges << " edge blocks";
        }
    }
}

TEST(TileSheets, LoadedOnceAsRgbPixelForPixelLikeTheResources) {
    const std::array<QImage, 5> sheets = LoadTileSheets();
    for (int t = 0; t < 5; ++t) {
        SCOPED_TRACE(std::string("theme ") + kThemes[t]);
        EXPECT_EQ(sheets[t].format(), QImage::Format_RGB32);
        EXPECT_EQ(sheets[t].devicePixelRatio(), 1.0);
        EXPECT_EQ(sheets[t], QImage(kSheetResources[t]).convertToFormat(QImage::Format_RGB32));
    }
    // Each theme is its own picture, not five copies of one.
    for (int a = 0; a < 5; ++a)
        for (int b = a + 1; b < 5; ++b)
            EXPECT_NE(sheets[a], sheets[b]) << a << " " << b;
}

// The mean colour of each channel of a picture.
std::array<double, 3> MeanColour(const QImage& img) {
    std::array<double, 3> sum{};
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = img.pixel(x, y);
            sum[0] += qRed(c);
            sum[1] += qGreen(c);
            sum[2] += qBlue(c);
        }
    }
    for (double& s : sum)
        s /= img.width() * img.height();
    return sum;
}

TEST(TileSheets, AreMadeForTheScreensRatioFromTheDrawingThatServesIt) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double ratio;
        int drawing;  // the scale of the drawing used
        int side;     // of a sprite, in device pixels
    } cases[] = {
        {1, 1, 32},     {1.1, 2, 35},  {1.25, 2, 40}, {1.5, 2, 48},  {1.75, 2, 56},
        {2, 2, 64},     {2.25, 3, 72}, {2.5, 3, 80},  {2.75, 3, 88}, {3, 3, 96},
        {3.75, 3, 120}, {4, 3, 128},   {nan, 1, 32},  {0.5, 1, 32},  {100, 1, 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "ratio " << c.ratio);
        EXPECT_EQ(SheetScaleFor(c.ratio), c.drawing);
        for (int t = 0; t < 5; ++t) {
            SCOPED_TRACE(std::string("theme ") + kThemes[t]);
            const QImage sheet = LoadTileSheet(t, c.ratio);
            ASSERT_EQ(sheet.size(), QSize(14 * c.side, c.side));
            EXPECT_EQ(sheet.format(), QImage::Format_RGB32);
            EXPECT_EQ(sheet.devicePixelRatio(), c.side / 32.0);
            EXPECT_TRUE(Opaque(sheet));
            const QImage drawn = Drawn(t, c.drawing).convertToFormat(QImage::Format_RGB32);
            const int drawnSide = 32 * c.drawing;
            if (c.side == drawnSide) {
                EXPECT_TRUE(sheet == drawn) << "the drawing as it stands";
                continue;
            }
            // Resampled smoothly: each sprite keeps its tone...
            for (int s = 0; s < 14; ++s) {
                const std::array<double, 3> want = MeanColour(Sprite(drawn, s, drawnSide));
                const std::array<double, 3> got = MeanColour(Sprite(sheet, s, c.side));
                for (size_t ch = 0; ch < 3; ++ch)
                    EXPECT_NEAR(got[ch], want[ch], 2.0) << "sprite " << s << " channel " << ch;
            }
        }
        // ... and takes no colour from its neighbour: set A's Floor, right of tile 9's black
        // outline, keeps its own flat rim colour in its first column.
        const QImage cream = LoadTileSheet(0, c.ratio);
        for (int y = c.side / 8; y < c.side * 7 / 8; ++y)
            ASSERT_EQ(cream.pixel(10 * c.side, y), 0xFF2F3A32u) << "row " << y;
    }
    EXPECT_TRUE(LoadTileSheet(5).isNull());
    EXPECT_TRUE(LoadTileSheet(-1, 2).isNull());
}

// The pixels of a sprite in any of the given colours.
std::vector<QPoint> PixelsIn(const QImage& sprite, std::initializer_list<QRgb> colours) {
    std::vector<QPoint> found;
    const QImage rgb = sprite.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            if (std::find(colours.begin(), colours.end(), rgb.pixel(x, y)) != colours.end())
                found.push_back({x, y});
    return found;
}

// Set C's gold figures stay inside x 5-26, y 5-26 (in 1x pixels), and its 1 is one solid
// upright stroke from its top to its foot, not a stroke over a dot that reads as "!".
TEST(TileSheets, SetCsFiguresAreHeavyAndItsOneIsASolidStroke) {
    const std::initializer_list<QRgb> gold = {0xFFFAFAAC, 0xFFFAFA7D, 0xFFF0D362, 0xFFD2C05C,
                                              0xFFBEA34E, 0xFF8C7C41, 0xFF6E692D};
    for (int k : kScales) {
        SCOPED_TRACE(testing::Message() << k << "x");
        const QImage sheet = Drawn(2, k);
        const int side = 32 * k;
        for (int d = 0; d <= 9; ++d) {
            const std::vector<QPoint> figure = PixelsIn(Sprite(sheet, d, side), gold);
            ASSERT_FALSE(figure.empty()) << d;
            for (const QPoint p : figure) {
                EXPECT_TRUE(p.x() >= 5 * k && p.x() < 27 * k && p.y() >= 5 * k && p.y() < 27 * k)
                    << "tile " << d << " at " << p.x() << ", " << p.y();
            }
        }
        const std::vector<QPoint> one = PixelsIn(Sprite(sheet, 1, side), gold);
        QImage mask(side, side, QImage::Format_Mono);
        mask.fill(0);
        int top = side - 1, bottom = 0;
        for (const QPoint p : one) {
            mask.setPixel(p, 1);
            top = std::min(top, p.y());
            bottom = std::max(bottom, p.y());
        }
        EXPECT_GE(bottom - top, 19 * k) << "a full-height figure";
        // The rounded ends aside: a pixel cut off at 1x, a radius of two 1x pixels finer.
        const int end = k == 1 ? 1 : 2 * k;
        bool solidStroke = false;
        for (int x0 = 0; x0 + 5 * k <= side && !solidStroke; ++x0) {
            bool filled = true;
            for (int y = top + end; y <= bottom - end && filled; ++y)
                for (int x = x0; x < x0 + 5 * k && filled; ++x)
                    filled = mask.pixelIndex(x, y) == 1;
            solidStroke = filled;
        }
        EXPECT_TRUE(solidStroke) << "no stroke 5 pixels wide runs the height of the 1";
    }
}

// The name on the window icon is drawn inside the tile's face, never over its rim.
TEST(WindowIcon, TheLetteringStaysOnTheFace) {
    for (const IconResource& picture : kWindowIconResources) {
        SCOPED_TRACE(picture.Path);
        const int k = picture.Scale, size = picture.Size;
        const std::vector<QPoint> ink = PixelsIn(QImage(picture.Path), {0xFF2F2F20});
        EXPECT_GE(ink.size(), 12u * k * k);
        for (const QPoint p : ink) {
            EXPECT_TRUE(p.x() >= 2 * k && p.x() < (size - 3) * k && p.y() >= 2 * k &&
                        p.y() < (size - 3) * k)
                << p.x() << ", " << p.y();
        }
    }
}

TEST(WindowIcon, HasItsSixteenAndThirtyTwoPixelDesignsAtOneTwoAndThreeTimes) {
    for (const IconResource& picture : kWindowIconResources) {
        SCOPED_TRACE(picture.Path);
        const QImage img(picture.Path);
        ASSERT_FALSE(img.isNull());
        EXPECT_EQ(img.size(), QSize(picture.Size, picture.Size) * picture.Scale);
        EXPECT_TRUE(Opaque(img));
        EXPECT_GE(DistinctColours(img), 4) << "a tile with a rim and letters needs colours";
        if (picture.Scale == 1) {
            EXPECT_LE(DistinctColours(img), 16);
        }
    }
    int argc = 1;
    char name[] = "art_tests";
    char* argv[] = {name, nullptr};
    const QGuiApplication app(argc, argv);
    const QIcon icon = LoadWindowIcon();
    const QList<QSize> sizes = icon.availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(16, 16)));
    EXPECT_TRUE(sizes.contains(QSize(32, 32)));
    // A screen of ratio 2 or 3 gets the design of the size it asks for, drawn for it.
    for (const IconResource& picture : kWindowIconResources) {
        SCOPED_TRACE(picture.Path);
        const QPixmap shown = icon.pixmap(QSize(picture.Size, picture.Size), picture.Scale);
        EXPECT_EQ(shown.devicePixelRatio(), picture.Scale);
        EXPECT_EQ(shown.toImage().convertToFormat(QImage::Format_RGB32),
                  QImage(picture.Path).convertToFormat(QImage::Format_RGB32));
    }
}

}  // namespace
}  // namespace tessaly
