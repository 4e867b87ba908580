// A fixed mouse-only session through the real window, compared frame by frame with the frames
// the game showed before the board had a keyboard cursor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QMouseEvent>
#include <QTest>
#include <string>
#include <vector>

#include "game/puzzle.h"
#include "tests/support/deals.h"
#include "tests/support/window_fixture.h"
#include "window/main_window.h"

namespace tessaly {
namespace {

// The board as shown after each step of the session below: the first 16 hex digits of the
// SHA-256 of the board widget's grabbed picture (452 x 452, RGB32). Recorded by running this
// session on the commit before the keyboard cursor existed; a failure prints the whole table
// as this session now shows it.
const std::vector<std::string> kFramesBeforeTheCursor = {
    "a1d3f9f897e2c309", "a1d3f9f897e2c309", "a1d3f9f897e2c309", "a1d3f9f897e2c309",
    "a1d3f9f897e2c309", "a1d3f9f897e2c309", "a1d3f9f897e2c309", "33eed50b8555fa5f",
    "6bc0b4ce116d83fe", "977bb157b34a9b47", "977bb157b34a9b47", "9b2049abd0277c52",
    "9b2049abd0277c52", "a4bded708afd1563", "3c1b40e996f6ea47", "3c1b40e996f6ea47",
    "d003fc05b115daf0", "e0edda2746db33ec", "e0edda2746db33ec", "4801d916273f002d",
    "ae0ecb4fce3945c0", "ae0ecb4fce3945c0", "7d6ad0f0c00916c9", "33c0ad847451d384",
    "33c0ad847451d384", "aee301f2d7029b2c", "aee301f2d7029b2c", "aee301f2d7029b2c",
    "1e0159a13da75157", "a89bcf1b99536f49", "c0a3557cddaa02b9", "4c5445e5aa8efcc0",
    "a89bcf1b99536f49",
};

class MouseFrames : public test::StartedWindow {
  protected:
    void Send(QEvent::Type type, QPointF inner) {
        const QPointF local = inner + QPointF(board->contentsRect().topLeft());
        const bool down = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
        QMouseEvent event(type, local, board->mapToGlobal(local),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(board, &event);
        Frame();
    }
    void Press(double x, double y) { Send(QEvent::MouseButtonPress, {x, y}); }
    void Move(double x, double y) { Send(QEvent::MouseMove, {x, y}); }
    void Release(double x, double y) { Send(QEvent::MouseButtonRelease, {x, y}); }
    static double Centre(int cell) { return cell * 32 + 16.0; }

    void Frame() {
        const QImage shown = board->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QByteArray bytes(reinterpret_cast<const char*>(shown.constBits()),
                               shown.sizeInBytes());
        frames.push_back(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256)
                             .toHex()
                             .left(16)
                             .toStdString());
    }

    QWidget* board = test::Find(window, "boardView");
    QComboBox* tileSets = test::Find<QComboBox>(window, "tileSetList");
    std::vector<std::string> frames;
};

TEST_F(MouseFrames, EveryFrameOfAMouseSessionIsAsBefore) {
    // A known 2 x 2 deal, painted by a change of tile set there and back.
    test::ScriptedRandom script = test::OneTwoTwoOneDraws();
    BoardState& s = window.CurrentPlay().game.State;
    NewGame(s, test::kTwoByTwoOneToThree, script);
    tileSets->setCurrentIndex(1);
    tileSets->setCurrentIndex(0);
    Frame();

    Move(100, 100);                                               // nothing held: nothing drawn
    Press(Centre(10), Centre(10));                                // a press on Floor
    Release(Centre(10), Centre(10));                              //
    Send(QEvent::MouseButtonDblClick, {Centre(10), Centre(10)});  // unsolved: no deal
    Release(Centre(10), Centre(10));
    Press(5.4, 20.6);   // lifts tile 1 of (0, 0)
    Move(40.5, 60.25);  //
    Move(0, 0);         // at the surface's edges
    Move(448, 448);     //
    Move(-3, 200);      // off the surface: ignored
    Move(Centre(5) + 5, Centre(6) + 21);
    Release(Centre(5) + 5, Centre(6) + 21);    // on a clue: refused, the tile stays held
    tileSets->setFocus(Qt::MouseFocusReason);  // the focus goes to a list, as a click sends it
    tileSets->setCurrentIndex(3);              // a full repaint, without the held tile
    Frame();
    Move(Centre(6) + 5, Centre(6) + 21);
    ASSERT_EQ(window.focusWidget(), tileSets);
    board->setFocus(Qt::MouseFocusReason);   // as the click below would give it
    Press(Centre(6) + 5, Centre(6) + 21);    // ignored while holding
    Release(Centre(6) + 5, Centre(6) + 21);  // into the hole (6, 6)
    tileSets->setCurrentIndex(0);
    Frame();
    for (const auto& [from, to] : {std::pair{1, 7}, {2, 6}}) {
        Press(Centre(from), Centre(0));
        Move(Centre(to), Centre(from == 1 ? 6 : 7));
        Release(Centre(to), Centre(from == 1 ? 6 : 7));
    }
    Press(Centre(3), Centre(0));
    Move(Centre(12), Centre(12));
    Release(Centre(12), Centre(12));  // parked on Floor first
    Press(Centre(12), Centre(12));
    Move(Centre(7), Centre(7));
    Release(Centre(7), Centre(7));  // the last hole: "Perfect!!"
    EXPECT_EQ(s.Result, Rating::Perfect);
    Press(Centre(6), Centre(6));  // lifted from the solved board: the banner goes
    Move(Centre(6) + 3, Centre(6) + 2);
    Release(Centre(6) + 3, Centre(6) + 2);  // and back: rated again
    EXPECT_EQ(s.Result, Rating::Perfect);

    std::string table;
    for (const std::string& f : frames)
        table += "    \"" + f + "\",\n";
    EXPECT_EQ(frames, kFramesBeforeTheCursor) << "this session now shows:\n" << table;
}

}  // namespace
}  // namespace tessaly
