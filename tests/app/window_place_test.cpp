#include "app/window_place.h"

#include <gtest/gtest.h>

namespace tessaly {
namespace {

// A 454 x 521 frame with a 20-pixel title bar, on a 1280 x 1024 screen and, in the two-screen
// cases, a 1920 x 1080 one to its right. A place stays while 152 pixels of the bar (a third)
// and 10 of its height show on one screen.
TEST(PlaceOnScreens, KeepsAPlaceWhoseTitleBarCanBeGrabbedAndMovesAnyOtherOntoTheNearestScreen) {
    const QSize frame(454, 521);
    const QRect left(0, 0, 1280, 1024);
    const QRect right(1280, 0, 1920, 1080);
    const struct {
        QPoint saved;
        QList<QRect> screens;
        QPoint expected;
    } cases[] = {
        {{200, 100}, {left}, {200, 100}},
        {{1128, 1014}, {left}, {1128, 1014}},  // just enough of the bar shows
        {{1129, 1014}, {left}, {826, 503}},    // a pixel too narrow
        {{1128, 1015}, {left}, {826, 503}},    // a pixel too low
        {{-302, -10}, {left}, {-302, -10}},    // likewise at the other corner
        {{-303, -10}, {left}, {0, 0}},
        {{-302, -11}, {left}, {0, 0}},
        {{1279, 1023}, {left}, {826, 503}},  // one pixel of the bar is not enough to grab
        {{-453, -19}, {left}, {0, 0}},
        {{-454, 100}, {left}, {0, 100}},
        {{100, -20}, {left}, {100, 0}},
        {{1280, 1024}, {left}, {826, 503}},
        {{3000, 2000}, {left}, {826, 503}},
        {{-5000, -5000}, {left}, {0, 0}},
        {{2500, 900}, {left, right}, {2500, 900}},
        {{1100, 100}, {left, right}, {1100, 100}},   // astride two screens, 180 pixels on one
        {{2500, 1100}, {left, right}, {2500, 559}},  // below the right screen: up onto it
        {{3300, 100}, {left, right}, {2746, 100}},
        {{-1000, 100}, {left, right}, {0, 100}},
        {{500, 500}, {}, {500, 500}},  // no screen known: as saved
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlaceOnScreens(c.saved, frame, 20, c.screens), c.expected)
            << c.saved.x() << "," << c.saved.y();
    }
}

TEST(PlaceOnScreens, ANarrowFrameNeedsFortyEightPixelsOfItsBar) {
    const QRect screen(0, 0, 1280, 1024);
    EXPECT_EQ(PlaceOnScreens({1232, 0}, {100, 200}, 20, {screen}), QPoint(1232, 0));
    EXPECT_EQ(PlaceOnScreens({1233, 0}, {100, 200}, 20, {screen}), QPoint(1180, 0));
    EXPECT_EQ(PlaceOnScreens({1260, 0}, {30, 200}, 20, {screen}), QPoint(1250, 0));  // all of it
}

TEST(PlaceOnScreens, AFrameLargerThanTheScreenStartsAtItsCorner) {
    EXPECT_EQ(PlaceOnScreens({2000, 2000}, {454, 521}, 20, {QRect(0, 0, 400, 300)}), QPoint(0, 0));
}

}  // namespace
}  // namespace tessaly
