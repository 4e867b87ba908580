// What the board widget repaints after each operation made with real events, and what the
// window's backing store (what it last sent to the screen) then shows. Run at the screen's
// ratio: 1 here, 1.5 and 2 again from CMake (QT_SCALE_FACTOR).
#include <gtest/gtest.h>

#include <QApplication>
#include <QBackingStore>
#include <QComboBox>
#include <QFrame>
#include <QPaintEvent>
#include <QRegion>
#include <QTest>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/qt/qt_surface.h"
#include "platform/qt/tile_sheets.h"
#include "tests/support/deals.h"
#include "tests/support/window_fixture.h"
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

// What a step must repaint: whatever its cells need, or exactly where the held tile or the
// cursor's ring was and now is.
enum class Repaint { Cells, Tile, Ring };

class BoardPresenting : public test::StartedWindow {
  protected:
    BoardPresenting() {
        test::ShowGame(window, test::DealOneTwoTwoOne(), test::kTwoByTwoOneToThree);
        tileSets->setCurrentIndex(1);  // a choice paints the deal
        tileSets->setCurrentIndex(0);
        for (int t = 0; t < kTileSets; ++t)
            sheets[static_cast<size_t>(t)] = LoadTileSheet(t, board->devicePixelRatio());
        // The sunken border as a plain frame of the same style draws it.
        QFrame plain;
        plain.setFrameStyle(QFrame::Panel | QFrame::Sunken);
        plain.setLineWidth(2);
        plain.resize(board->size());
        frame = plain.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QApplication::processEvents();  // the deal's repaint, before the steps are watched
        board->installEventFilter(&log);
    }

    QPoint Inner(int x, int y) const { return board->contentsRect().topLeft() + QPoint(x, y); }
    QRect TileNow() const {
        if (const auto tile = play.Picture().HeldTile) return QRect(tile->X, tile->Y, 32, 32);
        return QRect(play.Drag().DragX, play.Drag().DragY, 32, 32);
    }
    QRect RingNow() const {
        return QRect(play.Cursor().At().X * 32, play.Cursor().At().Y * 32, 32, 32);
    }

    // The board's picture drawn afresh, without the held tile or the ring.
    QImage BoardAfresh(double ratio) const {
        QtSurface afresh(sheets, ratio, QtSurface::TextCache::Off);
        PaintBoard(play.Board(), afresh);
        return afresh.Image().convertToFormat(QImage::Format_RGB32);
    }

    // The cells in which two pictures of the board differ, as one region of logical pixels.
    static QRegion CellsDiffering(const QImage& a, const QImage& b, double ratio) {
        QRegion cells;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                if (a.pixel(x, y) == b.pixel(x, y)) continue;
                const int cx = static_cast<int>(x / ratio) / 32,
                          cy = static_cast<int>(y / ratio) / 32;
                cells += QRect(cx * 32, cy * 32, 32, 32);
            }
        }
        return cells;
    }

    // The step's paint events, and then the window's backing store, against the board drawn
    // afresh with the held tile and the ring over it, inside a plain border. A step of the
    // tile or the ring repaints their old and new places, and at most the box round them where
    // that is no more pixels than the two apart; any other repaints nothing beyond the box round
    // the cells whose picture changed and those places.
    // Places of the tile or the ring as the widget repaints them: on the board, and at 1.5 widened
    // to even pixels, whole device pixels, and no further.
    QRegion Places(std::initializer_list<QRect> places) const {
        const double ratio = board->devicePixelRatioF();
        QRegion region;
        for (QRect r : places) {
            r &= QRect(0, 0, 448, 448);
            if (r.isEmpty()) continue;
            if (ratio != std::floor(ratio)) {
                r = QRect(QPoint(r.left() / 2 * 2, r.top() / 2 * 2),
                          QPoint((r.right() + 2) / 2 * 2 - 1, (r.bottom() + 2) / 2 * 2 - 1));
            }
            region += r;
        }
        return region;
    }

    static int64_t PixelsOf(const QRegion& region) {
        int64_t n = 0;
        for (const QRect& r : region)
            n += int64_t{r.width()} * r.height();
        return n;
    }

    // `apart`: the pixels of a step's places counted one by one, an overlap twice.
    void Check(Repaint repaint, const QRegion& moved, const QImage& boardBefore,
               int64_t apart = 0) {
        QApplication::processEvents();
        const QPoint at = board->contentsRect().topLeft();
        if (repaint != Repaint::Cells) {
            ASSERT_EQ(log.regions.size(), 1u);
            const QRegion painted = log.regions[0].translated(-at);
            EXPECT_TRUE((moved - painted).isEmpty()) << "a place of the step not repainted";
            EXPECT_TRUE((painted - QRegion(moved.boundingRect())).isEmpty())
                << "repainted beyond the box round the step's places";
            EXPECT_LE(PixelsOf(painted), apart) << "the box where the places apart cost less";
        } else {
            const double ratio = board->devicePixelRatioF();
            // What the surface reports is a few boxes, each round changes that meet, or one round
            // them all: never beyond the box round every change.
            const QRect allowed =
                (CellsDiffering(boardBefore, BoardAfresh(ratio), ratio) + moved).boundingRect();
            for (const QRegion& painted : log.regions) {
                const QRegion beyond = painted.translated(-at) - QRegion(allowed);
                EXPECT_TRUE(beyond.isEmpty())
                    << "repainted beyond what changed, within " << beyond.boundingRect().x() << ", "
                    << beyond.boundingRect().y() << " " << beyond.boundingRect().width() << " x "
                    << beyond.boundingRect().height();
            }
        }
        QPaintDevice* store = window.backingStore()->paintDevice();
        ASSERT_EQ(store->devType(), QInternal::Image);
        const QImage& screen = *static_cast<QImage*>(store);
        const double ratio = screen.devicePixelRatio();
        const auto device = [ratio](QRect r) {
            return QRect(qRound(r.x() * ratio), qRound(r.y() * ratio), qRound(r.width() * ratio),
                         qRound(r.height() * ratio));
        };
        const QImage shown =
            screen.copy(device(QRect(board->mapTo(&window, QPoint()), board->size())))
                .convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(shown == board->grab().toImage().convertToFormat(QImage::Format_RGB32));
        const QRect board448 = device(QRect(board->contentsRect().topLeft(), QSize(448, 448)));
        int border = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                if (!board448.contains(x, y)) border += shown.pixel(x, y) != frame.pixel(x, y);
            }
        }
        EXPECT_EQ(border, 0) << "pixels of the sunken border not as a plain frame draws it";
        QtSurface afresh(sheets, ratio, QtSurface::TextCache::Off);
        PaintBoard(play.Board(), afresh);
        if (const auto tile = play.Picture().HeldTile)
            afresh.CopySprite(tile->Sheet, tile->Sprite, tile->X, tile->Y);
        if (const auto ring = play.Picture().Ring) DrawCursor(afresh, ring->X, ring->Y);
        int wrong = 0;
        const QImage expected = afresh.Image().convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < expected.height(); ++y) {
            for (int x = 0; x < expected.width(); ++x) {
                wrong += shown.pixel(board448.x() + x, board448.y() + y) != expected.pixel(x, y);
            }
        }
        EXPECT_EQ(wrong, 0) << "pixels not as the board, tile and ring drawn afresh";
    }

    Play& play = window.CurrentPlay();
    QWidget* board = test::Find(window, "boardView");
    QComboBox* tileSets = test::Find<QComboBox>(window, "tileSetList");
    TileSheetImages sheets;
    QImage frame;
    PaintLog log;
};

TEST_F(BoardPresenting, EveryOperationRepaintsWhatChangedAndTheScreenShowsTheWholeBoard) {
    const auto press = [this](int x, int y) {
        QTest::mousePress(board, Qt::LeftButton, {}, Inner(x, y));
    };
    const auto move = [this](int x, int y) { QTest::mouseMove(board, Inner(x, y)); };
    const auto release = [this](int x, int y) {
        QTest::mouseRelease(board, Qt::LeftButton, {}, Inner(x, y));
    };
    const auto key = [this](Qt::Key k, Qt::KeyboardModifiers mods = {}) {
        QTest::keyClick(window.focusWidget(), k, mods);
    };
    const struct {
        const char* what;
        std::function<void()> step;
        Repaint repaint;
    } steps[] = {
        {"a press lifts tile 1 at (0, 0)", [&] { press(7, 9); }, Repaint::Cells},
        {"a motion", [&] { move(230, 200); }, Repaint::Tile},
        {"a motion of a pixel or two", [&] { move(232, 203); }, Repaint::Tile},
        {"over the clue column", [&] { move(5 * 32 + 20, 6 * 32 + 4); }, Repaint::Tile},
        {"to the bottom-left", [&] { move(20, 440); }, Repaint::Tile},
        {"to the top-right", [&] { move(447, 2); }, Repaint::Tile},
        {"to the corner", [&] { move(0, 0); }, Repaint::Tile},
        {"released on a clue: refused", [&] { release(5 * 32 + 7, 6 * 32 + 9); }, Repaint::Cells},
        {"pressed into the hole (6, 6)",
         [&] {
             move(6 * 32 + 7, 6 * 32 + 9);
             release(6 * 32 + 7, 6 * 32 + 9);
         },
         Repaint::Cells},
        {"undo", [&] { key(Qt::Key_Z, Qt::ControlModifier); }, Repaint::Cells},
        {"redo", [&] { key(Qt::Key_Y, Qt::ControlModifier); }, Repaint::Cells},
        {"a press lifts it again", [&] { press(6 * 32 + 7, 6 * 32 + 9); }, Repaint::Cells},
        {"undo puts it back",
         [&] {
             release(6 * 32 + 7, 6 * 32 + 9);
             press(6 * 32 + 7, 6 * 32 + 9);
             key(Qt::Key_Z, Qt::ControlModifier);
             release(6 * 32 + 7, 6 * 32 + 9);
         },
         Repaint::Cells},
        {"a tile-set choice", [&] { tileSets->setCurrentIndex(3); }, Repaint::Cells},
        {"the cursor shown", [&] { key(Qt::Key_Up); }, Repaint::Cells},
        {"a cursor step onto a clue", [&] { key(Qt::Key_Left); }, Repaint::Ring},
        {"a cursor step off it", [&] { key(Qt::Key_Left); }, Repaint::Ring},
        {"the cursor to the column's top", [&] { key(Qt::Key_PageUp); }, Repaint::Ring},
        {"a cursor step along the top", [&] { key(Qt::Key_Left); }, Repaint::Ring},
        {"and another", [&] { key(Qt::Key_Left); }, Repaint::Ring},
        {"the cursor at tile 2 at (1, 0)", [&] { key(Qt::Key_Left); }, Repaint::Ring},
        {"Space lifts it", [&] { key(Qt::Key_Space); }, Repaint::Cells},
        {"a cursor step holding it", [&] { key(Qt::Key_Down); }, Repaint::Ring},
        {"Space drops it on the floor", [&] { key(Qt::Key_Space); }, Repaint::Cells},
        {"START deals", [&] { key(Qt::Key_Return); }, Repaint::Cells},
    };
    ASSERT_EQ(window.focusWidget(), board);
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        const QRect tile = TileNow();
        const QRect ring = RingNow();
        const bool held = play.Picture().HeldTile.has_value();
        const bool ringShown = play.Picture().Ring.has_value();
        const QImage boardBefore = BoardAfresh(board->devicePixelRatioF());
        log.regions.clear();
        step.step();
        QApplication::processEvents();
        const auto stepOf = [&](const QRect& was, const QRect& now) {
            Check(step.repaint, Places({was, now}), boardBefore,
                  PixelsOf(Places({was})) + PixelsOf(Places({now})));
        };
        if (step.repaint == Repaint::Ring) {
            stepOf(ring, RingNow());
        } else if (step.repaint == Repaint::Tile) {
            stepOf(tile, TileNow());
        } else {
            // The tile's and the ring's places, before and after, where they were or are shown.
            const QRect none;
            Check(step.repaint,
                  Places({held ? tile : none, ringShown ? ring : none,
                          play.Picture().HeldTile ? TileNow() : none,
                          play.Picture().Ring ? RingNow() : none}),
                  boardBefore);
        }
    }
    EXPECT_EQ(play.Board().Held, std::nullopt);
}

}  // namespace
}  // namespace tessaly
