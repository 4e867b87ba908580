// The hint and Solve in the real window: real key events, the question answered with keys, the
// surface read back as pixels, the accessible board asked where its focus went.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <functional>
#include <vector>

#include "platform/qt/qt_surface.h"
#include "platform/qt/tile_sheets.h"
#include "tests/support/deals.h"
#include "tests/support/window_fixture.h"
#include "view/board_painting.h"

namespace tessaly {
namespace {

using enum CellKind;

// A window on the 2 x 2 deal of rows "1 2" / "2 1" ("1-3"), tiles 1 2 2 1 parked on (0..3, 0).
class HintWindow : public test::StartedWindow {
  protected:
    HintWindow() { test::ShowGame(window, test::DealOneTwoTwoOne(), test::kTwoByTwoOneToThree); }

    Play& CurrentPlay() { return window.CurrentPlay(); }
    const BoardState& State() { return window.CurrentPlay().Board(); }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = {}) {
        QTest::keyClick(QApplication::focusWidget(), key, mods);
    }
    // A key that does not move the cursor ends the walk, which then fails, within as many steps
    // as the board is wide.
    void CursorTo(int x, int y) {
        const BoardCursor& c = CurrentPlay().Cursor();
        if (!c.Shown()) Key(Qt::Key_Down);
        for (int steps = 0; c.At().X != x && steps <= kBoardCells; ++steps)
            Key(c.At().X < x ? Qt::Key_Right : Qt::Key_Left);
        for (int steps = 0; c.At().Y != y && steps <= kBoardCells; ++steps)
            Key(c.At().Y < y ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_EQ(c.At(), (Cell{static_cast<int16_t>(x), static_cast<int16_t>(y)}))
            << "the keys did not take the cursor there";
    }
    // The ways a tile can be in hand when a key comes, and none.
    struct Holding {
        const char* name;
        bool held;
        std::function<void()> hold;
    };
    std::vector<Holding> Holdings() {
        return {
            {"no tile held", false, [] {}},
            {"a tile lifted and carried by the keys", true,
             [&] {
                 CursorTo(1, 0);
                 Key(Qt::Key_Space);
                 Key(Qt::Key_Down);
             }},
            {"a tile lifted by the mouse and dragged", true,
             [&] {
                 mouse.Press(test::BoardMouse::Centre(2, 0));
                 mouse.Move(test::BoardMouse::Centre(9, 9));
             }},
        };
    }
    // The 2 x 2 deal afresh on the board with the focus, and then the tile held as `h` holds it.
    void DealAndHold(const Holding& h) {
        test::ShowGame(window, test::DealOneTwoTwoOne(), test::kTwoByTwoOneToThree);
        board->setFocus();
        h.hold();
        ASSERT_EQ(State().Held.has_value(), h.held);
    }

    // The board as the player sees it: the 448 x 448 pixels inside its border.
    QImage Shown() {
        return board->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(2, 2, 448, 448);
    }
    // The board as it stands, painted from scratch, with the ring where the cursor shows.
    QImage Painted() {
        QtSurface expected(sheets);
        PaintBoard(State(), expected);
        const BoardCursor& c = CurrentPlay().Cursor();
        if (c.Visible()) DrawCursor(expected, c.At().X, c.At().Y);
        return expected.Image().convertToFormat(QImage::Format_RGB32);
    }

    QMessageBox* Question() { return window.findChild<QMessageBox*>("solveQuestion"); }
    // Ctrl+Shift+H, and the question that it asks, active and ready for keys.
    QPointer<QMessageBox> AskToSolve() {
        Key(Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
        QPointer<QMessageBox> question = Question();
        EXPECT_NE(question, nullptr);
        if (!question) return question;
        // What a window manager does with a new dialog; the offscreen platform has none.
        question->activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return QApplication::focusWidget() && QApplication::focusWidget()->window() == question;
        }));
        return question;
    }
    void Answer(QPointer<QMessageBox> question, Qt::Key key) {
        Key(key);
        EXPECT_TRUE(QTest::qWaitFor([&] { return question.isNull(); }));
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QWidget* board = test::Find(window, "boardView");
    test::BoardMouse mouse{window};
    const TileSheetImages sheets = LoadTileSheets();
};

TEST_F(HintWindow, CtrlHMovesOneTileAndCtrlZTakesItBack) {
    for (const Holding& h : Holdings()) {
        SCOPED_TRACE(h.name);
        ASSERT_NO_FATAL_FAILURE(DealAndHold(h));
        BoardState before = State();
        PutBack(before);
        const size_t steps = CurrentPlay().UndoSteps();

        Key(Qt::Key_H, Qt::ControlModifier);
        EXPECT_FALSE(State().Held.has_value());
        EXPECT_EQ(CurrentPlay().UndoSteps(), steps + 1);
        EXPECT_EQ(State().Kind(6, 6), Tile);
        EXPECT_EQ(State().Num(6, 6), 1);
        EXPECT_EQ(State().Kind(3, 0), Floor) << "the 1 nearest the cell";
        EXPECT_EQ(CurrentPlay().Cursor().At(), (Cell{6, 6}));
        EXPECT_TRUE(CurrentPlay().Cursor().Visible());
        EXPECT_EQ(Shown(), Painted()) << "the tile in its cell, the ring on it, no tile in hand";
        mouse.Release(test::BoardMouse::Centre(9, 9));  // a drag's release finds nothing held

        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(State(), before) << "the board before the tile in hand was lifted";
        EXPECT_EQ(Shown(), Painted());
    }
}

TEST_F(HintWindow, CtrlHWorksWithTheFocusOnAList) {
    auto* widths = test::Find<QComboBox>(window, "widthList");
    widths->setFocus();
    const int width = widths->currentIndex();
    Key(Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(widths->currentIndex(), width);
    EXPECT_EQ(State().Num(6, 6), 1);
    EXPECT_EQ(window.focusWidget(), widths);
    EXPECT_EQ(Shown(), Painted()) << "no ring while the board has not the focus";
    board->setFocus();
    EXPECT_EQ(Shown(), Painted());
    EXPECT_EQ(CurrentPlay().Picture().Ring, (Cell{6, 6})) << "the ring on the tile with the focus";
}

TEST_F(HintWindow, SolveAsksFirstThenEnterSolvesTheBoardWithItsBanner) {
    for (const Holding& h : Holdings()) {
        SCOPED_TRACE(h.name);
        ASSERT_NO_FATAL_FAILURE(DealAndHold(h));
        const BoardState holding = State();
        BoardState before = State();
        PutBack(before);
        const size_t steps = CurrentPlay().UndoSteps();

        const QPointer<QMessageBox> question = AskToSolve();
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(State(), holding) << "nothing moves before the answer";
        Answer(question, Qt::Key_Return);
        EXPECT_EQ(State().Result, Rating::Perfect);
        EXPECT_FALSE(State().Held.has_value());
        EXPECT_EQ(CurrentPlay().UndoSteps(), steps + 1);

        const QImage shown = Shown();
        EXPECT_EQ(shown, Painted());
        int banner = 0;  // pixels of set A's pale gold above the clue row
        for (int y = 0; y < 5 * 32; ++y) {
            for (int x = 0; x < 448; ++x)
                banner += shown.pixel(x, y) == qRgb(0xF0, 0xE0, 0xA0);
        }
        EXPECT_GT(banner, 50);
        mouse.Release(test::BoardMouse::Centre(9, 9));

        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(State(), before);
        EXPECT_EQ(Shown(), Painted()) << "no banner left behind";
    }
}

TEST_F(HintWindow, EscapeOnTheQuestionLeavesTheGameAsItWas) {
    CursorTo(1, 0);
    Key(Qt::Key_Space);
    const BoardState holding = State();
    const QPointer<QMessageBox> question = AskToSolve();
    ASSERT_NE(question, nullptr);
    Answer(question, Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible()) << "Escape answered the question, not END";
    EXPECT_EQ(State(), holding) << "the tile still in hand";
    EXPECT_EQ(CurrentPlay().UndoSteps(), 0u);
    Key(Qt::Key_Space);
    EXPECT_EQ(State().Kind(1, 0), Tile) << "and the keys go on where they were";
}

TEST_F(HintWindow, AQuestionStillOpenWhenTheGameEndsSolvesNothing) {
    const BoardState dealt = State();
    const QPointer<QMessageBox> question = AskToSolve();
    ASSERT_NE(question, nullptr);
    window.EndPlay();  // as a signal or the session's end does
    Answer(question, Qt::Key_Return);
    EXPECT_EQ(State(), dealt) << "the game as it was when it ended";
}

TEST_F(HintWindow, OnASolvedBoardNeitherKeyDoesAnything) {
    for (const auto& [fx, tx, ty] : {std::tuple{0, 6, 6}, {1, 7, 6}, {2, 6, 7}, {3, 7, 7}})
        mouse.Drag(fx, 0, tx, ty);
    ASSERT_EQ(State().Result, Rating::Perfect);
    const BoardState solved = State();
    const QImage shown = Shown();
    Key(Qt::Key_H, Qt::ControlModifier);
    Key(Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Question(), nullptr) << "nothing to ask";
    EXPECT_EQ(State(), solved);
    EXPECT_EQ(CurrentPlay().UndoSteps(), 4u);
    EXPECT_EQ(Shown(), shown);
}

// A screen reader is told of the focus on the cell the tile went to (through a real AT-SPI bus in
// atspi_board.py); what it then reads there is that cell, named for the tile and its place.
TEST_F(HintWindow, TheAccessibleBoardsFocusIsTheCellTheTileWentTo) {
    CursorTo(0, 0);
    Key(Qt::Key_H, Qt::ControlModifier);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(board);
    ASSERT_NE(table, nullptr);
    QAccessibleInterface* focused = table->focusChild();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(table->indexOfChild(focused), 6 * 14 + 6);
    EXPECT_EQ(focused->text(QAccessible::Name), QStringLiteral("tile 1, row 1, column 1"));
    EXPECT_EQ(table->child(3)->text(QAccessible::Name),
              QStringLiteral("floor, 6 rows above, 3 columns left of the play area"));
}

}  // namespace
}  // namespace tessaly
