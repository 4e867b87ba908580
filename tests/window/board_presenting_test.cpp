// What the board widget repaints after a drag step, and what the screen then shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBackingStore>
#include <QFrame>
#include <QPaintEvent>
#include <QRegion>
#include <QTest>
#include <vector>

#include "platform/qt/qt_surface.h"
#include "platform/qt/tile_sheets.h"
#include "view/board_painting.h"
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
    const BoardState& s = window.CurrentPlay().game.State;
    const PointerDrag& drag = window.CurrentPlay().drag;
    QWidget* board = window.findChild<QWidget*>(QStringLiteral("boardView"));
    const QPoint inset = board->contentsRect().topLeft();

    int tile = 0;
    while (tile < 196 && s.Kind(tile % 14, tile / 14) != CellKind::Tile)
        ++tile;
    ASSERT_LT(tile, 196);
    QTest::mousePress(board, Qt::LeftButton, {},
                      inset + QPoint(32 * (tile % 14) + 7, 32 * (tile / 14) + 9));
    QApplication::processEvents();
    ASSERT_TRUE(s.Held.has_value());

    TileSheetImages sheets;
    for (int t = 0; t < kTileSets; ++t)
        sheets[static_cast<size_t>(t)] = LoadTileSheet(t, board->devicePixelRatio());

    // The sunken border as a plain frame of the same style draws it.
    QFrame plain;
    plain.setFrameStyle(QFrame::Panel | QFrame::Sunken);
    plain.setLineWidth(2);
    plain.resize(board->size());
    const QImage frame = plain.grab().toImage().convertToFormat(QImage::Format_RGB32);

    PaintLog log;
    board->installEventFilter(&log);
    const QRect inner(0, 0, 448, 448);
    for (const QPoint to :
         {QPoint(230, 200), QPoint(232, 203), QPoint(20, 440), QPoint(447, 2), QPoint(0, 0)}) {
        SCOPED_TRACE(testing::Message() << "to " << to.x() << ", " << to.y());
        // The cells under the tile's last place, and where the tile goes.
        const int x0 = drag.DragX / 32, x1 = (drag.DragX + 31) / 32;
        const int y0 = drag.DragY / 32, y1 = (drag.DragY + 31) / 32;
        const QRect cells = QRect(32 * x0, 32 * y0, 32 * (x1 - x0 + 1), 32 * (y1 - y0 + 1)) & inner;
        const QRect moved = QRect(to.x() - drag.GrabDX, to.y() - drag.GrabDY, 32, 32) & inner;
        const QRegion drawn = cells.adjusted(-1, -1, 1, 1).intersects(moved)
                                  ? QRegion(cells | moved)
                                  : QRegion(cells) + moved;

        log.regions.clear();
        QTest::mouseMove(board, inset + to);
        QApplication::processEvents();
        ASSERT_EQ(log.regions.size(), 1u);
        EXPECT_EQ(log.regions[0], drawn.translated(inset));
        // Repainted piecemeal, the board and its border look as a full repaint draws them, and
        // the board as the whole board and the held tile drawn afresh. The window's backing
        // store holds what it last sent to the screen, in device pixels.
        QPaintDevice* store = window.backingStore()->paintDevice();
        ASSERT_EQ(store->devType(), QInternal::Image);
        const QImage& screen = *static_cast<QImage*>(store);
        const int ratio = qRound(screen.devicePixelRatio());
        const QImage shown = screen.copy(QRect(board->pos() * ratio, board->size() * ratio))
                                 .convertToFormat(QImage::Format_RGB32);
        const QImage whole = board->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(shown == whole);
        int border = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                if (!QRect(inset * ratio, QSize(448, 448) * ratio).contains(x, y))
                    border += shown.pixel(x, y) != frame.pixel(x, y);
            }
        }
        EXPECT_EQ(border, 0) << "pixels of the sunken border not as a plain frame draws it";
        QtSurface afresh(sheets, ratio);
        PaintBoard(s, afresh);
        afresh.CopySprite(s.Theme, *s.Held, drag.DragX, drag.DragY);
        EXPECT_TRUE(shown.copy(QRect(inset * ratio, QSize(448, 448) * ratio)) ==
                    afresh.Image().convertToFormat(QImage::Format_RGB32));
    }
    board->removeEventFilter(&log);
}

}  // namespace
}  // namespace tessaly
