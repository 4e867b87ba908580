// The board follows the density of the screen its window is on. The offscreen platform is given
// two screens side by side, of ratio 1 and 2 (two_screens.json), and the window is moved between
// them as a window manager moves it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include "platform/qt/tile_sheets.h"
#include "view/themes.h"
#include "window/main_window.h"

namespace tessaly {
namespace {

// The cells of the board that show a sprite with nothing printed over it, counted where the
// board, painted as it paints itself at the window's own density, differs from the sheet made
// for `ratio`.
int CellsOffTheSheet(MainWindow& window, double ratio) {
    QWidget* board = window.findChild<QWidget*>(QStringLiteral("boardView"));
    const QImage shown = board->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (shown.devicePixelRatio() != ratio) return -1;
    const BoardState& s = window.CurrentPlay().Board();
    const QImage sheet = LoadTileSheet(s.Theme, ratio);
    const int side = sheet.height();
    const QPoint inner = board->contentsRect().topLeft() * ratio;
    int off = 0;
    for (int cy = 0; cy < 14; ++cy) {
        for (int cx = 0; cx < 14; ++cx) {
            const CellKind kind = s.Kind(cx, cy);
            if (kind == CellKind::Clue || kind == CellKind::Tally) continue;
            const int sprite = SpriteOf(kind, s.Num(cx, cy));
            bool same = true;
            for (int y = 0; y < side && same; ++y) {
                for (int x = 0; x < side && same; ++x) {
                    same = shown.pixel(inner.x() + cx * side + x, inner.y() + cy * side + y) ==
                           sheet.pixel(sprite * side + x, y);
                }
            }
            off += !same;
        }
    }
    return off;
}

TEST(ScreenDensity, TheBoardIsDrawnAgainForTheScreenTheWindowIsMovedTo) {
    QScreen* plain = nullptr;
    QScreen* dense = nullptr;
    for (QScreen* screen : QGuiApplication::screens())
        (screen->devicePixelRatio() == 2 ? dense : plain) = screen;
    ASSERT_TRUE(plain && dense) << "needs the platform's two-screen configuration";

    MainWindow window;
    window.move(plain->geometry().topLeft() + QPoint(40, 40));
    window.Load();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(CellsOffTheSheet(window, 1), 0);

    for (const auto& [screen, ratio] : {std::pair{dense, 2.0}, {plain, 1.0}}) {
        SCOPED_TRACE(testing::Message() << "on the screen of ratio " << ratio);
        window.move(screen->geometry().topLeft() + QPoint(40, 40));
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.screen() == screen; }));
        QApplication::processEvents();
        // Once the window has painted on the new screen, every cell is its sheet's sprite.
        ASSERT_TRUE(QTest::qWaitFor([&] { return CellsOffTheSheet(window, ratio) == 0; }))
            << CellsOffTheSheet(window, ratio) << " of the board's cells are not from the " << ratio
            << "x sheet";
    }
}

}  // namespace
}  // namespace tessaly
