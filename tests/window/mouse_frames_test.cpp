// A fixed mouse-only session through the real window: after every event the board widget shows
// exactly the board drawn afresh from the game as it stands (every text drawn again, none kept),
// the held tile where the pointer carries it, inside a plain sunken border, and no keyboard
// cursor. The reference is drawn in the same run, so a new font package changes both alike.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QMouseEvent>
#include <QTest>
#include <cmath>
#include <optional>
#include <string>

#include "game/puzzle.h"
#include "platform/qt/qt_surface.h"
#include "platform/qt/tile_sheets.h"
#include "tests/support/deals.h"
#include "tests/support/window_fixture.h"
#include "view/board_painting.h"
#include "view/themes.h"
#include "window/main_window.h"

namespace tessaly {
namespace {

class MouseFrames : public test::StartedWindow {
  protected:
    MouseFrames() {
        for (int t = 0; t < kTileSets; ++t)
            sheets[static_cast<size_t>(t)] = LoadTileSheet(t, Ratio());
        QFrame plain;
        plain.setFrameStyle(QFrame::Panel | QFrame::Sunken);
        plain.setLineWidth(2);
        plain.resize(board->size());
        border = plain.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    double Ratio() const { return board->devicePixelRatioF(); }

    // Sends a pointer event to the board at a point of its surface, then checks the frame.
    void Send(QEvent::Type type, QPointF inner, const char* what) {
        const QPointF local = inner + QPointF(board->contentsRect().topLeft());
        const bool down = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
        QMouseEvent event(type, local, board->mapToGlobal(local),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        const bool held = state.Held.has_value();
        QApplication::sendEvent(board, &event);
        // Where the player sees the held tile: in its cell right after the press that lifted it,
        // then under the pointer, as far into the tile as the press was into its cell.
        if (type == QEvent::MouseButtonPress && !held && state.Held) {
            const QPointF press(std::lrint(inner.x()), std::lrint(inner.y()));
            const QPointF cell(std::floor(press.x() / 32) * 32, std::floor(press.y() / 32) * 32);
            grab = press - cell;
            tileAt = cell;
        } else if (type == QEvent::MouseMove && state.Held && inner.x() >= 0 && inner.x() <= 448 &&
                   inner.y() >= 0 && inner.y() <= 448) {
            tileAt = inner - grab;
        } else if (!state.Held) {
            tileAt.reset();
        }
        Frame(what);
    }
    void Press(double x, double y, const char* what) {
        Send(QEvent::MouseButtonPress, {x, y}, what);
    }
    void Move(double x, double y, const char* what) { Send(QEvent::MouseMove, {x, y}, what); }
    void Release(double x, double y, const char* what) {
        Send(QEvent::MouseButtonRelease, {x, y}, what);
    }
    static double Centre(int cell) { return cell * 32 + 16.0; }

    // A change of tile set repaints the whole board, which draws no held tile.
    void ChooseTileSet(int set, const char* what) {
        tileSets->setCurrentIndex(set);
        tileAt.reset();
        Frame(what);
    }

    // The board as shown, against the board drawn afresh and a plain border.
    void Frame(const char* what) {
        ++frames;
        const QImage shown = board->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const double ratio = Ratio();
        QtSurface afresh(sheets, ratio, QtSurface::TextCache::Off);
        PaintBoard(state, afresh);
        if (state.Held && tileAt)
            afresh.CopySprite(SheetOf(state.Theme), *state.Held, tileAt->x(), tileAt->y());
        const QRect inner(board->contentsRect().topLeft() * ratio, afresh.Image().size());
        int wrong = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb expected = inner.contains(x, y)
                                          ? afresh.Image().pixel(x - inner.left(), y - inner.top())
                                          : border.pixel(x, y);
                wrong += shown.pixel(x, y) != expected;
            }
        }
        EXPECT_EQ(wrong, 0) << "frame " << frames << ", " << what
                            << ": pixels not as the board drawn afresh"
                            << (state.Held ? ", with its held tile" : "");
    }

    QWidget* board = test::Find(window, "boardView");
    QComboBox* tileSets = test::Find<QComboBox>(window, "tileSetList");
    const BoardState& state = window.CurrentPlay().Board();
    TileSheetImages sheets;
    QImage border;
    QPointF grab;
    std::optional<QPointF> tileAt;
    int frames = 0;
};

TEST_F(MouseFrames, EveryFrameOfAMouseSessionShowsTheBoardAsDrawnAfresh) {
    // A known 2 x 2 deal, painted by a change of tile set there and back.
    test::ShowGame(window, test::DealOneTwoTwoOne(), window.CurrentPlay().Lists());
    ChooseTileSet(1, "tile set B");
    ChooseTileSet(0, "tile set A");

    Move(100, 100, "nothing held: nothing drawn");
    Press(Centre(10), Centre(10), "a press on Floor");
    Release(Centre(10), Centre(10), "its release");
    Send(QEvent::MouseButtonDblClick, {Centre(10), Centre(10)}, "unsolved: no deal");
    Release(Centre(10), Centre(10), "the double click's release");
    Press(5.4, 20.6, "tile 1 of (0, 0) lifted");
    Move(40.5, 60.25, "carried");
    Move(0, 0, "at the surface's top-left edge");
    Move(448, 448, "at its bottom-right edge");
    Move(-3, 200, "off the surface: ignored");
    Move(Centre(5) + 5, Centre(6) + 21, "over a clue");
    Release(Centre(5) + 5, Centre(6) + 21, "on a clue: refused, the tile stays held");
    tileSets->setFocus(Qt::MouseFocusReason);  // the focus goes to a list, as a click sends it
    ChooseTileSet(3, "tile set D, the held tile not drawn");
    Move(Centre(6) + 5, Centre(6) + 21, "carried again");
    ASSERT_EQ(window.focusWidget(), tileSets);
    board->setFocus(Qt::MouseFocusReason);  // as the click below would give it
    Press(Centre(6) + 5, Centre(6) + 21, "a press while holding: ignored");
    Release(Centre(6) + 5, Centre(6) + 21, "dropped into the hole (6, 6)");
    ChooseTileSet(0, "tile set A");
    for (const auto& [from, to] : {std::pair{1, 7}, {2, 6}}) {
        Press(Centre(from), Centre(0), "lifted");
        Move(Centre(to), Centre(from == 1 ? 6 : 7), "carried");
        Release(Centre(to), Centre(from == 1 ? 6 : 7), "dropped into a hole");
    }
    Press(Centre(3), Centre(0), "the last tile lifted");
    Move(Centre(12), Centre(12), "carried");
    Release(Centre(12), Centre(12), "parked on Floor");
    Press(Centre(12), Centre(12), "lifted again");
    Move(Centre(7), Centre(7), "carried");
    Release(Centre(7), Centre(7), "the last hole: \"Perfect!!\"");
    EXPECT_EQ(state.Result, Rating::Perfect);
    Press(Centre(6), Centre(6), "lifted from the solved board: the banner goes");
    Move(Centre(6) + 3, Centre(6) + 2, "carried");
    Release(Centre(6) + 3, Centre(6) + 2, "and back: rated again");
    EXPECT_EQ(state.Result, Rating::Perfect);
}

}  // namespace
}  // namespace tessaly
