#include <gtest/gtest.h>

#include <algorithm>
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

QImage Sprite(const QImage& sheet, int s) {
    return sheet.copy(32 * s, 0, 32, 32);
}

bool SameSprite(const QImage& sheet, int a, int b) {
    return Sprite(sheet, a).convertToFormat(QImage::Format_RGB32) ==
           Sprite(sheet, b).convertToFormat(QImage::Format_RGB32);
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

TEST(TileSheets, EachIsAnOpaquePaletteStripOfFourteenSprites) {
    for (int t = 0; t < 5; ++t) {
        SCOPED_TRACE(std::string("theme ") + kThemes[t]);
        const QImage sheet(kSheetResources[t]);
        ASSERT_FALSE(sheet.isNull()) << "resource missing from the executable";
        EXPECT_EQ(sheet.size(), QSize(448, 32));
        EXPECT_EQ(sheet.format(), QImage::Format_Indexed8);
        EXPECT_TRUE(Opaque(sheet));
        EXPECT_LE(DistinctColours(sheet), 256);
    }
}

TEST(TileSheets, TheTenTilesOfEveryThemeDifferPairwise) {
    for (int t = 0; t < 5; ++t) {
        const QImage sheet(kSheetResources[t]);
        for (int a = 0; a <= 9; ++a)
            for (int b = a + 1; b <= 9; ++b)
                EXPECT_FALSE(SameSprite(sheet, a, b))
                    << "theme " << kThemes[t] << ": tiles " << a << " and " << b;
    }
}

// Empty play-area cells are marked in every theme but E, whose felt and blank tile serve twice.
TEST(TileSheets, FloorHoleAndBlankFaceMatchOnlyWhereTheThemeSharesThem) {
    for (int t = 0; t < 4; ++t) {
        const QImage sheet(kSheetResources[t]);
        EXPECT_FALSE(SameSprite(sheet, kFloorSprite, kHoleSprite)) << "theme " << kThemes[t];
        EXPECT_FALSE(SameSprite(sheet, 0, kClueSprite)) << "theme " << kThemes[t];
        EXPECT_FALSE(SameSprite(sheet, kClueSprite, kCornerSprite)) << "theme " << kThemes[t];
    }
    const QImage bamboo(kSheetResources[4]);
    EXPECT_TRUE(SameSprite(bamboo, kFloorSprite, kHoleSprite));
    EXPECT_TRUE(SameSprite(bamboo, 0, kClueSprite));
    EXPECT_FALSE(SameSprite(bamboo, kClueSprite, kCornerSprite));
    EXPECT_FALSE(SameSprite(bamboo, kFloorSprite, kClueSprite));
}

TEST(TileSheets, LoadedOnceAsRgbPixelForPixelLikeTheResources) {
    const std::array<QImage, 5> sheets = LoadTileSheets();
    for (int t = 0; t < 5; ++t) {
        SCOPED_TRACE(std::string("theme ") + kThemes[t]);
        EXPECT_EQ(sheets[t].format(), QImage::Format_RGB32);
        EXPECT_EQ(sheets[t], QImage(kSheetResources[t]).convertToFormat(QImage::Format_RGB32));
    }
    // Each theme is its own picture, not five copies of one.
    for (int a = 0; a < 5; ++a)
        for (int b = a + 1; b < 5; ++b)
            EXPECT_NE(sheets[a], sheets[b]) << a << " " << b;
}

TEST(TileSheets, ComeEnlargedPixelForPixelForAHighDensityScreen) {
    const QImage plain = LoadTileSheet(2);
    std::set<QRgb> colours;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x)
            colours.insert(plain.pixel(x, y));
    }
    for (const auto& [ratio, side] : {std::pair{2.0, 64}, {3.0, 96}, {1.5, 48}}) {
        SCOPED_TRACE(ratio);
        const QImage sheet = LoadTileSheet(2, ratio);
        ASSERT_EQ(sheet.size(), QSize(14 * side, side));
        EXPECT_EQ(sheet.devicePixelRatio(), ratio);
        int blocksOff = 0;
        int newColours = 0;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < 14 * side; ++x) {
                newColours += !colours.contains(sheet.pixel(x, y));
                // Whole ratios repeat each pixel as a block.
                if (ratio != 1.5) {
                    const int n = static_cast<int>(ratio);
                    blocksOff += sheet.pixel(x, y) != plain.pixel(x / n, y / n);
                }
            }
        }
        EXPECT_EQ(newColours, 0) << "never smoothed";
        EXPECT_EQ(blocksOff, 0);
    }
    // A ratio that does not give whole sprites, or none, keeps the sheet as drawn.
    for (double ratio : {1.0, 1.1, 0.5, 100.0})
        EXPECT_EQ(LoadTileSheet(2, ratio), plain) << ratio;
    EXPECT_TRUE(LoadTileSheet(5).isNull());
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

// Set C's gold figures stay inside x 5-26, y 5-26, and its 1 is one solid upright stroke from its
// top to its foot, not a stroke over a dot that reads as "!".
TEST(TileSheets, SetCsFiguresAreHeavyAndItsOneIsASolidStroke) {
    const QImage sheet(kSheetResources[2]);
    const std::initializer_list<QRgb> gold = {0xFFFAFAAC, 0xFFFAFA7D, 0xFFF0D362, 0xFFD2C05C,
                                              0xFFBEA34E, 0xFF8C7C41, 0xFF6E692D};
    for (int d = 0; d <= 9; ++d) {
        const std::vector<QPoint> figure = PixelsIn(Sprite(sheet, d), gold);
        ASSERT_FALSE(figure.empty()) << d;
        for (const QPoint p : figure) {
            EXPECT_TRUE(p.x() >= 5 && p.x() <= 26 && p.y() >= 5 && p.y() <= 26)
                << "tile " << d << " at " << p.x() << ", " << p.y();
        }
    }
    const std::vector<QPoint> one = PixelsIn(Sprite(sheet, 1), gold);
    QImage mask(32, 32, QImage::Format_Mono);
    mask.fill(0);
    int top = 31, bottom = 0;
    for (const QPoint p : one) {
        mask.setPixel(p, 1);
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    EXPECT_GE(bottom - top, 19) << "a full-height figure";
    bool solidStroke = false;
    for (int x0 = 0; x0 + 4 < 32 && !solidStroke; ++x0) {
        bool filled = true;
        for (int y = top + 1; y < bottom && filled; ++y)  // the rounded ends aside
            for (int x = x0; x < x0 + 5 && filled; ++x)
                filled = mask.pixelIndex(x, y) == 1;
        solidStroke = filled;
    }
    EXPECT_TRUE(solidStroke) << "no 5-pixel stroke runs the height of the 1";
}

// The name on the window icon is drawn inside the tile's face, never over its rim.
TEST(WindowIcon, TheLetteringStaysOnTheFace) {
    for (const auto& [path, size] : {std::pair{kIcon16Resource, 16}, {kIcon32Resource, 32}}) {
        SCOPED_TRACE(path);
        const std::vector<QPoint> ink = PixelsIn(QImage(path), {0xFF2F2F20});
        EXPECT_GE(ink.size(), 12u);
        for (const QPoint p : ink) {
            EXPECT_TRUE(p.x() >= 2 && p.x() <= size - 4 && p.y() >= 2 && p.y() <= size - 4)
                << p.x() << ", " << p.y();
        }
    }
}

TEST(WindowIcon, HasSixteenColourPicturesAtSixteenAndThirtyTwoPixels) {
    for (const auto& [path, size] : {std::pair{kIcon16Resource, 16}, {kIcon32Resource, 32}}) {
        SCOPED_TRACE(path);
        const QImage img(path);
        ASSERT_FALSE(img.isNull());
        EXPECT_EQ(img.size(), QSize(size, size));
        EXPECT_TRUE(Opaque(img));
        EXPECT_LE(DistinctColours(img), 16);
        EXPECT_GE(DistinctColours(img), 4) << "a tile with a rim and letters needs colours";
    }
    int argc = 1;
    char name[] = "art_tests";
    char* argv[] = {name, nullptr};
    const QGuiApplication app(argc, argv);
    const QIcon icon = LoadWindowIcon();
    const QList<QSize> sizes = icon.availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(16, 16)));
    EXPECT_TRUE(sizes.contains(QSize(32, 32)));
    EXPECT_EQ(icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_RGB32),
              QImage(kIcon32Resource).convertToFormat(QImage::Format_RGB32));
}

}  // namespace
}  // namespace tessaly
