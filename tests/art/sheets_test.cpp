#include <gtest/gtest.h>

#include <set>

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QSet>
#include <memory>

#include "art/art.h"
#include "platform/tile_sheets.h"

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
