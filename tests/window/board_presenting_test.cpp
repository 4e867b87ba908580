// What the board widget repaints after a drag step, and what the screen then shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPaintEvent>
#include <QRegion>
#include <QScreen>
#include <QTest>
#include <vector>

#include "window/main_window.h"

namespace tessaly {
namespace {

// Keeps the region of every paint event of the widget it watches.
class PaintLog final : public QObject {
  public:
    std::vector<QRegion> regions;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            regions.push_back(static_cast<QPaintEvent*>(event)->region());
        }
        return false;
    }
};

TEST(BoardPresenting, ADragStepRepaintsItsCellsAndTileAndTheScreenShowsTheWholeBoard) {
    MainWindow window(GameFiles{});
    window.Load();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const BoardState& s = window.CurrentGame().State;
    QWidget* board = window.Pict();
    const QPoint inset = board->contentsRect().topLeft();

    int tile = 0;
    while (tile < 196 && s.Kind(tile % 14, tile / 14) != Tile)
        ++tile;
    ASSERT_LT(tile, 196);
    QTest::mousePress(board, Qt::LeftButton, {},
                      inset + QPoint(32 * (tile % 14) + 7, 32 * (tile / 14) + 9));
    QApplication::processEvents();
    ASSERT_NE(s.Held, -1);

    PaintLog log;
    board->installEventFilter(&log);
    const QRect inner(0, 0, 448, 448);
    for (const QPoint to :
         {QPoint(230, 200), QPoint(232, 203), QPoint(20, 440), QPoint(447, 2), QPoint(0, 0)}) {
        SCOPED_TRACE(testing::Message() << "to " << to.x() << ", " << to.y());
        // The cells under the tile's last place, and where the tile goes.
        const int x0 = s.DragX / 32, x1 = (s.DragX + 31) / 32;
        const int y0 = s.DragY / 32, y1 = (s.DragY + 31) / 32;
        const QRect cells = QRect(32 * x0, 32 * y0, 32 * (x1 - x0 + 1), 32 * (y1 - y0 + 1)) & inner;
        const QRect moved = QRect(to.x() - s.GrabDX, to.y() - s.GrabDY, 32, 32) & inner;
        const QRegion drawn = cells.adjusted(-1, -1, 1, 1).intersects(moved)
                                  ? QRegion(cells | moved)
                                  : QRegion(cells) + moved;

        log.regions.clear();
        QTest::mouseMove(board, inset + to);
        QApplication::processEvents();
        ASSERT_EQ(log.regions.size(), 1u);
        EXPECT_EQ(log.regions[0], drawn.translated(inset));
        // Repainted piecemeal, the board and its border look as a full repaint draws them.
        const QImage shown = window.screen()
                                 ->grabWindow(window.winId(), board->x(), board->y(),
                                              board->width(), board->height())
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shown, board->grab().toImage().convertToFormat(QImage::Format_RGB32));
    }
    board->removeEventFilter(&log);
}

}  // namespace
}  // namespace tessaly
