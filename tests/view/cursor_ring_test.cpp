// The keyboard cursor's ring as the player sees it: the real surface with the game's own sheets.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <algorithm>
#include <string>

#include "platform/dimensions.h"
#include "platform/qt/qt_surface.h"
#include "tests/support/contrast.h"
#include "tests/support/pictures.h"
#include "view/board_painting.h"
#include "view/colours.h"
#include "view/themes.h"

namespace tessaly {
namespace {

using test::Contrast;

QRgb Of(Rgb c) {
    return qRgb(c.Red(), c.Green(), c.Blue());
}

// The ring is two pixels of each of its colours at 1x, outer then inner, and stands out from
// whatever lies beside it: on every tile set, for every sprite under the ring and every sprite
// around it, each colour next to the ring (just outside it, just inside it) has a contrast of
// at least 3:1 against one of the ring's two colours, which have that against each other.
TEST(CursorRing, TwoPixelsOfEachColourStandOutOnEveryTileSet) {
    const QRgb outer = Of(kCursorOuter), inner = Of(kCursorInner);
    ASSERT_GE(Contrast(outer, inner), 3.0);
    const TileSheetImages sheets = test::GameSheets(1.0);
    double worst = 21.0;
    std::string worstAt;
    for (int sheet = 0; sheet < kTileSets; ++sheet) {
        for (int under = 0; under < kSpritesPerSheet; ++under) {
            for (int around = 0; around < kSpritesPerSheet; ++around) {
                QtSurface surface(sheets);
                for (int y = 0; y < 3; ++y) {
                    for (int x = 0; x < 3; ++x)
                        surface.CopySprite(sheet, x == 1 && y == 1 ? under : around, 32 * x,
                                           32 * y);
                }
                DrawCursor(surface, 1, 1);
                const QImage picture = surface.Image().copy(0, 0, 96, 96);
                // Along each side of the cell, from its edge inwards: 2 outer, 2 inner pixels.
                for (int along = 4; along < 28; ++along) {
                    for (const auto& [dx, dy, x0, y0] : {std::tuple{1, 0, 32, 32 + along},
                                                         {-1, 0, 63, 32 + along},
                                                         {0, 1, 32 + along, 32},
                                                         {0, -1, 32 + along, 63}}) {
                        const auto at = [&](int depth) {
                            return picture.pixel(x0 + dx * depth, y0 + dy * depth);
                        };
                        const std::string where = "set " + std::to_string(sheet) + ", sprite " +
                                                  std::to_string(under) + " in " +
                                                  std::to_string(around);
                        ASSERT_EQ(at(0), outer) << where;
                        ASSERT_EQ(at(1), outer) << where;
                        ASSERT_EQ(at(2), inner) << where;
                        ASSERT_EQ(at(3), inner) << where;
                        for (const QRgb beside : {at(-1), at(4)}) {
                            const double best =
                                std::max(Contrast(beside, outer), Contrast(beside, inner));
                            if (best < worst) {
                                worst = best;
                                worstAt = where + ", " + QColor(beside).name().toStdString();
                            }
                        }
                    }
                }
            }
        }
    }
    EXPECT_GE(worst, 3.0) << "the least contrast, " << worst << ", at " << worstAt;
}

// In high contrast the yellow is three pixels wide between a black edge of one outside it and
// two inside: whatever lies beside the ring, the yellow is outlined by black on both sides.
TEST(CursorRing, HighContrastEdgesTheYellowInBlackOnBothSides) {
    const QRgb outer = Of(kCursorOuter), inner = Of(kCursorInner);
    const TileSheetImages sheets = test::GameSheets(1.0);
    for (int sheet = 0; sheet < kTileSets; ++sheet) {
        for (const int under : {0, kFloorSprite, kFaceSprite, kCornerSprite}) {
            QtSurface surface(sheets);
            surface.CopySprite(sheet, under, 32, 32);
            DrawCursor(surface, 1, 1, NumberStyle::HighContrast);
            const QImage picture = surface.Image().copy(0, 0, 96, 96);
            const QRgb expected[] = {inner, outer, outer, outer, inner, inner};
            for (int along = 6; along < 26; ++along) {
                for (int depth = 0; depth < 6; ++depth) {
                    const std::string where = "set " + std::to_string(sheet) + ", sprite " +
                                              std::to_string(under) + ", depth " +
                                              std::to_string(depth);
                    ASSERT_EQ(picture.pixel(32 + depth, 32 + along), expected[depth]) << where;
                    ASSERT_EQ(picture.pixel(63 - depth, 32 + along), expected[depth]) << where;
                    ASSERT_EQ(picture.pixel(32 + along, 32 + depth), expected[depth]) << where;
                    ASSERT_EQ(picture.pixel(32 + along, 63 - depth), expected[depth]) << where;
                }
            }
        }
    }
}

}  // namespace
}  // namespace tessaly
