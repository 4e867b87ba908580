#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include "game/puzzle.h"
#include "tests/support/scripted_random.h"
#include "window/main_window.h"

namespace tessaly {
namespace {

using test::Pick;
using test::ScriptedRandom;

// Plays through the window's real mouse events on the board surface.
class WindowTest : public ::testing::Test {
  protected:
    WindowTest() : window(GameFiles{}) {
        window.Load();
        // Keys reach the window's shortcuts only while it is the active window.
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    void Send(QEvent::Type type, QPointF inner, Qt::MouseButton button = Qt::LeftButton) {
        const QPointF local = inner + QPointF(window.Pict()->contentsRect().topLeft());
        const Qt::MouseButtons buttons =
            type == QEvent::MouseButtonRelease || type == QEvent::MouseMove
                ? Qt::NoButton
                : Qt::MouseButtons(button);
        QMouseEvent event(type, local, window.Pict()->mapToGlobal(local),
                          type == QEvent::MouseMove ? Qt::NoButton : button, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(window.Pict(), &event);
    }
    void Press(QPointF p) { Send(QEvent::MouseButtonPress, p); }
    void Move(QPointF p) { Send(QEvent::MouseMove, p); }
    void Release(QPointF p) { Send(QEvent::MouseButtonRelease, p); }
    void DoubleClick(QPointF p) {
        Press(p);
        Release(p);
        Send(QEvent::MouseButtonDblClick, p);
        Release(p);
    }
    static QPointF Centre(int x, int y) { return {x * 32 + 16.0, y * 32 + 16.0}; }
    void Drag(int fx, int fy, int tx, int ty) {
        Press(Centre(fx, fy));
        Move(Centre(tx, ty));
        Release(Centre(tx, ty));
    }

    // Rows "1 2" and "2 1" of "1-3" in a 2 x 2 area, tiles parked at (0, 0) to (3, 0).
    void DealOneTwoTwoOne() {
        ScriptedRandom script({Pick(0, 3), Pick(1, 3), Pick(1, 3), Pick(0, 3),  //
                               Pick(0, 14), Pick(0, 14), Pick(1, 14), Pick(0, 14), Pick(2, 14),
                               Pick(0, 14), Pick(3, 14), Pick(0, 14)});
        NewGame(State(), {0, 7, 0, 0}, script, {});
    }

    // Moves every answer number from outside into its cell, with the mouse.
    void Solve() {
        BoardState& s = State();
        for (int y = s.AreaY1; y <= s.AreaY2; ++y) {
            for (int x = s.AreaX1; x <= s.AreaX2; ++x) {
                if (s.Kind(x, y) != Hole) continue;
                for (int i = 0; i < 196; ++i) {
                    if (s.Kind(i % 14, i / 14) == Tile && s.IsOutsideArea(i % 14, i / 14) &&
                        s.Num(i % 14, i / 14) == s.Ans(x, y)) {
                        Drag(i % 14, i / 14, x, y);
                        break;
                    }
                }
            }
        }
    }

    BoardState& State() { return window.CurrentGame().State; }

    MainWindow window;
};

TEST_F(WindowTest, StartsWithTheDefaultsAndAFreshThreeByThreePuzzle) {
    EXPECT_EQ(window.CmType()->currentText(), "A");
    EXPECT_EQ(window.CmNum()->currentText(), "1-9");
    EXPECT_EQ(window.CmWid()->currentText(), "3");
    EXPECT_EQ(window.CmHei()->currentText(), "3");
    EXPECT_EQ(State().Theme, 0);
    EXPECT_EQ(State().Held, -1);
    EXPECT_EQ(State().AreaX1, 5);
    EXPECT_EQ(State().AreaX2, 7);
    EXPECT_EQ(State().AreaY1, 5);
    EXPECT_EQ(State().AreaY2, 7);
    EXPECT_EQ(State().Kind(6, 6), Hole);
    EXPECT_EQ(window.focusWidget(), window.Pict());
}

TEST_F(WindowTest, LayoutGivesTheBoardAnInnerAreaOf448) {
    EXPECT_EQ(window.size(), QSize(452, 500));
    EXPECT_EQ(window.Pict()->geometry(), QRect(0, 48, 452, 452));
    EXPECT_EQ(window.Pict()->contentsRect().size(), QSize(448, 448));
    EXPECT_EQ(window.FrMain()->geometry(), QRect(49, 0, 353, 49));
    EXPECT_EQ(window.CbStart()->geometry(), QRect(208, 8, 65, 37));
}

TEST_F(WindowTest, ADealPlayedThroughTheMouseEndsPerfect) {
    Solve();
    EXPECT_EQ(State().Result, 2);
}

TEST_F(WindowTest, TheSwappedTwoByTwoEndsClearedAndParkedTilesGo) {
    DealOneTwoTwoOne();
    Drag(1, 0, 6, 6);
    Drag(0, 0, 12, 12);  // parked elsewhere first
    Drag(12, 12, 7, 6);
    Drag(3, 0, 6, 7);
    EXPECT_EQ(State().Result, 0);
    Drag(2, 0, 7, 7);
    EXPECT_EQ(State().Result, 1);
}

TEST_F(WindowTest, ATileParkedOutsideIsRemovedByTheSolve) {
    BoardState& s = State();
    // One extra tile outside: it does not take part and goes when the board is solved.
    s.Kind(0, 13) = Tile;
    s.Num(0, 13) = 9;
    Solve();
    ASSERT_EQ(s.Result, 2);
    EXPECT_EQ(s.Kind(0, 13), Floor);
    EXPECT_EQ(s.Num(0, 13), 9);
}

TEST_F(WindowTest, ADropOnAClueIsRefusedAndTheTileStaysHeld) {
    DealOneTwoTwoOne();
    Press(Centre(0, 0));
    Move(Centre(5, 6));
    Release(Centre(5, 6));
    EXPECT_EQ(State().Held, 1);
    EXPECT_EQ(State().Kind(5, 6), Clue);
    Release(Centre(6, 6));
    EXPECT_EQ(State().Held, -1);
    EXPECT_EQ(State().Num(6, 6), 1);
}

TEST_F(WindowTest, ReleaseEdges) {
    DealOneTwoTwoOne();
    const struct {
        double left;
        int column;  // -1: refused
    } cases[] = {{32 * 9 + 16, 9}, {32 * 9 + 17, 10}, {-31 - 15, 0}, {-32 - 15, -1}};
    for (const auto& c : cases) {
        DealOneTwoTwoOne();
        Press({0, 0});  // grabbed at its corner: the release x is the tile's left edge
        Release({c.left, 32 * 12 + 16});
        if (c.column < 0) {
            EXPECT_EQ(State().Held, 1) << c.left;
            Release(Centre(0, 0));
        } else {
            EXPECT_EQ(State().Held, -1) << c.left;
            EXPECT_EQ(State().Kind(c.column, 12), Tile) << c.left;
        }
    }
}

TEST_F(WindowTest, DoubleClickDealsOnlyOnASolvedBoard) {
    DealOneTwoTwoOne();
    DoubleClick(Centre(10, 10));
    EXPECT_EQ(State().Kind(0, 0), Tile) << "unsolved: no new deal";
    EXPECT_EQ(State().AreaX1, 6);
    Solve();
    ASSERT_EQ(State().Result, 2);
    DoubleClick(Centre(6, 6));  // on a tile: lifted and put back, then the deal
    EXPECT_EQ(State().Result, 0);
    EXPECT_EQ(State().AreaX1, 5) << "dealt from the lists: 3 x 3";
    EXPECT_EQ(State().Kind(6, 6), Hole);
}

TEST_F(WindowTest, ADealWhileATileIsHeldLeavesItHeld) {
    DealOneTwoTwoOne();
    Press(Centre(0, 0));
    window.CbStart()->click();
    EXPECT_EQ(State().Held, 1);
    EXPECT_EQ(State().AreaX1, 5);
}

TEST_F(WindowTest, EnterDealsWhereverTheFocusIs) {
    for (QWidget* focus :
         {static_cast<QWidget*>(window.Pict()), static_cast<QWidget*>(window.CmNum())}) {
        DealOneTwoTwoOne();
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_Return);
        EXPECT_EQ(State().AreaX1, 5) << "a 3 x 3 deal from the lists";
    }
}

TEST_F(WindowTest, AltWThenDownChangesTheWidthAndDeals) {
    QTest::keyClick(&window, Qt::Key_W, Qt::AltModifier);
    ASSERT_EQ(window.focusWidget(), window.CmWid());
    QTest::keyClick(window.CmWid(), Qt::Key_Down);
    EXPECT_EQ(window.CmWid()->currentText(), "4");
    EXPECT_EQ(State().AreaX2 - State().AreaX1 + 1, 4);
}

TEST_F(WindowTest, ChoosingATileSetKeepsThePuzzle) {
    const BoardState before = State();
    window.CmType()->setCurrentIndex(4);
    EXPECT_EQ(State().Theme, 4);
    EXPECT_EQ(State().Kind, before.Kind);
}

TEST_F(WindowTest, EscapeClosesAndPutsAHeldTileBack) {
    DealOneTwoTwoOne();
    Press(Centre(2, 0));
    Move(Centre(9, 9));
    ASSERT_EQ(State().Held, 2);
    QTest::keyClick(window.Pict(), Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(State().Held, -1);
    EXPECT_EQ(State().Kind(2, 0), Tile);
    EXPECT_EQ(State().Num(2, 0), 2);
}

}  // namespace
}  // namespace tessaly

int main(int argc, char** argv) {
    // No display is needed, also when the tests are only listed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
