#include <QtTest/qtestspontaneevent.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "app/game_keeper.h"
#include "app/session_end.h"
#include "game/puzzle.h"
#include "save/save_file.h"
#include "tests/support/deals.h"
#include "tests/support/window_fixture.h"
#include "window/main_window.h"

namespace tessaly {
namespace {

using enum CellKind;
using test::Find;
using test::Pick;
using test::ScriptedRandom;

// Plays through the window's real mouse events on the board surface.
class WindowTest : public test::StartedWindow {
  protected:
    QWidget* Board() const { return Find(window, "boardView"); }
    QComboBox* List(const char* name) const { return Find<QComboBox>(window, name); }
    QPushButton* Button(const char* name) const { return Find<QPushButton>(window, name); }

    void Press(QPointF p) { mouse.Press(p); }
    void Move(QPointF p) { mouse.Move(p); }
    void Release(QPointF p) { mouse.Release(p); }
    static QPointF Centre(int x, int y) { return test::BoardMouse::Centre(x, y); }
    void Drag(int fx, int fy, int tx, int ty) { mouse.Drag(fx, fy, tx, ty); }
    void Solve(int spare = -1) { mouse.Solve(State(), spare); }

    // Rows "1 2" and "2 1" of "1-3" in a 2 x 2 area, tiles parked at (0, 0) to (3, 0), put on the
    // board under the lists as they stand (3 x 3, "1-9").
    void DealOneTwoTwoOne() {
        test::ShowGame(window, test::DealOneTwoTwoOne(), window.CurrentPlay().Lists());
    }

    const BoardState& State() { return window.CurrentPlay().Board(); }

    // Bound to the window of the base class, which is constructed before this member and outlives
    // it.
    test::BoardMouse mouse{window};
};

// A 3 x 3 area covers columns and rows 5 to 7 of the 14 x 14 board, so (6, 6) is its middle and
// still an empty hole. The board has the focus from the start, so keys reach it without a click.
TEST_F(WindowTest, StartsWithTheDefaultsAndAFreshThreeByThreePuzzle) {
    EXPECT_EQ(List("tileSetList")->currentText(), "A");
    EXPECT_EQ(List("numbersList")->currentText(), "1-9");
    EXPECT_EQ(List("widthList")->currentText(), "3");
    EXPECT_EQ(List("heightList")->currentText(), "3");
    EXPECT_EQ(State().Theme, 0);
    EXPECT_EQ(State().Held, std::nullopt);
    EXPECT_EQ(State().AreaX1, 5);
    EXPECT_EQ(State().AreaX2, 7);
    EXPECT_EQ(State().AreaY1, 5);
    EXPECT_EQ(State().AreaY2, 7);
    EXPECT_EQ(State().Kind(6, 6), Hole);
    EXPECT_EQ(window.focusWidget(), Board());
}

TEST_F(WindowTest, LayoutGivesTheBoardAnInnerAreaOf448) {
    EXPECT_EQ(window.size(), QSize(452, 500));
    EXPECT_EQ(QRect(Board()->mapTo(&window, QPoint()), Board()->size()), QRect(0, 48, 452, 452));
    EXPECT_EQ(Board()->contentsRect().size(), QSize(448, 448));
    EXPECT_EQ(Find(window, "settingsRow")->geometry(), QRect(49, 0, 353, 49));
    EXPECT_EQ(Button("startButton")->geometry(), QRect(208, 8, 65, 37));
}

// Solve places the tiles as they were dealt, which is what earns Perfect; another arrangement that
// meets the clues earns Cleared, as the next test shows.
TEST_F(WindowTest, ADealPlayedThroughTheMouseEndsPerfect) {
    Solve();
    EXPECT_EQ(State().Result, Rating::Perfect);
}

// The parked tiles are 1, 2, 2, 1 from left to right. The drags build rows "2 1" and "1 2", the
// mirror image of the dealt rows, which fits the clues without being the dealt answer. No rating
// appears until the fourth hole is filled.
TEST_F(WindowTest, TheSwappedTwoByTwoEndsClearedAndParkedTilesGo) {
    DealOneTwoTwoOne();
    Drag(1, 0, 6, 6);
    Drag(0, 0, 12, 12);  // parked elsewhere first
    Drag(12, 12, 7, 6);
    Drag(3, 0, 6, 7);
    EXPECT_EQ(State().Result, Rating::None);
    Drag(2, 0, 7, 7);
    EXPECT_EQ(State().Result, Rating::Cleared);
}

TEST_F(WindowTest, ATileParkedOutsideIsRemovedByTheSolve) {
    const BoardState& s = State();
    // One extra tile on a free cell outside: it takes no part and goes when the board is solved.
    BoardState spared = s;
    int spare = 0;
    while (spared.Kind(spare % 14, spare / 14) != Floor)
        ++spare;
    test::Place(spared, spare % 14, spare / 14, 9);
    test::ShowGame(window, spared, window.CurrentPlay().Lists());
    Solve(spare);
    ASSERT_EQ(s.Result, Rating::Perfect);
    EXPECT_EQ(s.Kind(spare % 14, spare / 14), Floor);
    EXPECT_EQ(s.Num(spare % 14, spare / 14), 9) << "its number stays behind";
}

// Held carries the number on the tile, not its cell. After the refusal the second release needs no
// new press, because the hold outlasts the mouse button.
TEST_F(WindowTest, ADropOnAClueIsRefusedAndTheTileStaysHeld) {
    DealOneTwoTwoOne();
    Press(Centre(0, 0));
    Move(Centre(5, 6));
    Release(Centre(5, 6));
    EXPECT_EQ(State().Held, 1);
    EXPECT_EQ(State().Kind(5, 6), Clue);
    Release(Centre(6, 6));
    EXPECT_EQ(State().Held, std::nullopt);
    EXPECT_EQ(State().Num(6, 6), 1);
}

// The pointer moving with no button down reaches the board only while a tile is held, and then
// carries it: after a drop refused, and after the keys lifted it.
TEST_F(WindowTest, AHeldTileFollowsThePointerWithNoButtonDown) {
    DealOneTwoTwoOne();
    QWidget* board = Board();
    const QPoint inset = board->contentsRect().topLeft();
    const PointerDrag& drag = window.CurrentPlay().Drag();
    QTest::mouseMove(board, inset + QPoint(100, 100));
    EXPECT_FALSE(board->hasMouseTracking()) << "nothing held: the motion is nobody's";
    Press(Centre(0, 0));
    Release(Centre(5, 6));  // on a clue: refused
    ASSERT_EQ(State().Held, 1);
    QTest::mouseMove(board, inset + QPoint(200, 300));
    EXPECT_EQ(drag.DragX, 200 - 16);
    EXPECT_EQ(drag.DragY, 300 - 16);
    QTest::mouseClick(board, Qt::LeftButton, {}, inset + QPoint(200, 300));
    ASSERT_EQ(State().Held, std::nullopt);
    EXPECT_FALSE(board->hasMouseTracking());

    // The first key shows the cursor on (6, 6); then up to (6, 0), along to (1, 0) and lift.
    for (const Qt::Key key :
         {Qt::Key_Down, Qt::Key_PageUp, Qt::Key_Home, Qt::Key_Right, Qt::Key_Space})
        QTest::keyClick(board, key);
    ASSERT_EQ(State().Held, 2);
    QTest::mouseMove(board, inset + QPoint(300, 50));
    EXPECT_EQ(drag.DragX, 300 - 15) << "the keys grab a tile 15 pixels into its cell";
    EXPECT_EQ(drag.DragY, 50 - 15);
}

// The columns expected here match (left + 15) / 32 in integer division, which truncates towards
// zero: 304 gives 319 / 32 = 9, 305 gives 320 / 32 = 10, -46 gives -31 / 32 = 0 and -47 gives -32
// / 32 = -1, off the board. Rounding down instead would refuse the third case.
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
            // Puts the refused tile back, so that no case leaves one in hand for the next. Held by
            // its corner and released at (16, 16), it lands in column and row 31 / 32 = 0.
            Release(Centre(0, 0));
        } else {
            EXPECT_EQ(State().Held, std::nullopt) << c.left;
            EXPECT_EQ(State().Kind(c.column, 12), Tile) << c.left;
        }
    }
}

// The scripted board starts at column 6, so a 6 after the first double click proves that nothing
// was dealt, and a 5 after the second proves that the lists were used.
TEST_F(WindowTest, DoubleClickDealsOnlyOnASolvedBoard) {
    DealOneTwoTwoOne();
    mouse.DoubleClick(Centre(10, 10));
    EXPECT_EQ(State().Kind(0, 0), Tile) << "unsolved: no new deal";
    EXPECT_EQ(State().AreaX1, 6);
    Solve();
    ASSERT_EQ(State().Result, Rating::Perfect);
    mouse.DoubleClick(Centre(6, 6));  // on a tile: lifted and put back, then the deal
    EXPECT_EQ(State().Result, Rating::None);
    EXPECT_EQ(State().AreaX1, 5) << "dealt from the lists: 3 x 3";
    EXPECT_EQ(State().Kind(6, 6), Hole);
}

// Held is separate from the cells a deal rewrites, so START replaces the puzzle and the tile stays
// in hand. The area starting at 5 shows that the deal did take place.
TEST_F(WindowTest, ADealWhileATileIsHeldLeavesItHeld) {
    DealOneTwoTwoOne();
    Press(Centre(0, 0));
    Button("startButton")->click();
    EXPECT_EQ(State().Held, 1);
    EXPECT_EQ(State().AreaX1, 5);
}

TEST_F(WindowTest, EnterAndKeypadEnterDealWhereverTheFocusIs) {
    // The two keys have different codes, and the keypad one also carries a modifier, so a shortcut
    // bound to plain Return would not match it.
    const std::pair<Qt::Key, Qt::KeyboardModifiers> enters[] = {
        {Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier}};
    for (const auto& [key, mods] : enters) {
        for (QWidget* focus :
             {static_cast<QWidget*>(Board()), static_cast<QWidget*>(List("numbersList"))}) {
            // Each round needs the 2 x 2 board back, or the 5 left by the previous round would
            // pass for a new deal.
            DealOneTwoTwoOne();
            focus->setFocus();
            QTest::keyClick(focus, key, mods);
            EXPECT_EQ(State().AreaX1, 5)
                << "a 3 x 3 deal from the lists, by " << QKeySequence(key).toString().toStdString()
                << " on " << focus->objectName().toStdString();
        }
    }
}

// Qt's AT-SPI bridge takes every key event the window system delivers, offers it to the screen
// reader and drops the ones the reader claims; a shortcut acts before that, so Orca never heard
// of keypad Enter, its Where Am I, and START dealt. This filter drops keys as the bridge does.
class ClaimedByReader : public QObject {
  public:
    bool eventFilter(QObject*, QEvent* event) override {
        // Only presses marked as coming from the window system are dropped; events the program
        // sends itself, key releases and shortcut events pass through. Returning true ends the
        // delivery.
        if (event->type() != QEvent::KeyPress || !event->spontaneous()) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        return key == Qt::Key_Enter || key == Qt::Key_Return;
    }
};

TEST_F(WindowTest, AnEnterTheScreenReaderClaimedDealsNothing) {
    ClaimedByReader reader;
    // A filter on the application object sees an event before the widget it is meant for, which
    // puts this one where it can claim a key ahead of the window's own handling.
    qApp->installEventFilter(&reader);
    for (const auto& [key, mods] : {std::pair{Qt::Key_Return, Qt::KeyboardModifiers()},
                                    {Qt::Key_Enter, Qt::KeypadModifier}}) {
        // One deal serves all three widgets, since none of them may replace it: the area has to
        // start at 6 to the end of the inner loop.
        DealOneTwoTwoOne();
        for (QWidget* focus : {Board(), static_cast<QWidget*>(List("numbersList")),
                               static_cast<QWidget*>(Button("startButton"))}) {
            focus->setFocus();
            QTest::keyClick(focus, key, mods);
            EXPECT_EQ(State().AreaX1, 6)
                << "dealt by a claimed key on " << focus->objectName().toStdString();
        }
    }
    qApp->removeEventFilter(&reader);
}

// END is the exception to Enter dealing from anywhere: with the focus on it, Enter presses that
// button and the window closes.
TEST_F(WindowTest, EnterOnTheFocusedEndButtonEnds) {
    Button("endButton")->setFocus();
    QTest::keyClick(Button("endButton"), Qt::Key_Return);
    EXPECT_FALSE(window.isVisible());
}

// The mnemonic only moves the focus; it is the Down key that picks the next entry and so deals.
// Both area bounds are inclusive, hence the + 1 in the width.
TEST_F(WindowTest, AltWThenDownChangesTheWidthAndDeals) {
    QTest::keyClick(&window, Qt::Key_W, Qt::AltModifier);
    ASSERT_EQ(window.focusWidget(), List("widthList"));
    QTest::keyClick(List("widthList"), Qt::Key_Down);
    EXPECT_EQ(List("widthList")->currentText(), "4");
    EXPECT_EQ(State().AreaX2 - State().AreaX1 + 1, 4);
}

TEST_F(WindowTest, ChoosingATileSetKeepsThePuzzle) {
    const BoardState before = State();
    List("tileSetList")->setCurrentIndex(4);
    EXPECT_EQ(State().Theme, 4);
    // Only the cell kinds are compared, because the theme is part of the board state and has just
    // changed.
    EXPECT_EQ(State().Kind, before.Kind);
}

// The tile goes back to the cell it was lifted from, not to the one under the pointer at (9, 9),
// so closing in mid-drag loses nothing.
TEST_F(WindowTest, EscapeClosesAndPutsAHeldTileBack) {
    DealOneTwoTwoOne();
    Press(Centre(2, 0));
    Move(Centre(9, 9));
    ASSERT_EQ(State().Held, 2);
    QTest::keyClick(Board(), Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(State().Held, std::nullopt);
    EXPECT_EQ(State().Kind(2, 0), Tile);
    EXPECT_EQ(State().Num(2, 0), 2);
}

TEST_F(WindowTest, CtrlZUndoesAMoveAndADealAndBothRedoKeysRedo) {
    const auto key = [&](Qt::Key k, Qt::KeyboardModifiers mods) {
        QTest::keyClick(window.focusWidget(), k, mods);
    };
    const Snapshot dealt{State(), window.CurrentPlay().Lists()};
    int from = 0;
    while (State().Kind(from % 14, from / 14) != Tile)
        ++from;
    Drag(from % 14, from / 14, State().AreaX1, State().AreaY1);
    const BoardState moved = State();
    ASSERT_NE(moved, dealt.Board);

    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(State(), dealt.Board) << "the drop is undone";
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(State(), moved) << "Ctrl+Y redoes it";

    // A deal from a list, with the focus on that list: undo brings back board and lists.
    List("widthList")->setFocus();
    List("widthList")->setCurrentIndex(4);
    ASSERT_EQ(State().AreaX2 - State().AreaX1 + 1, 6);
    Button("startButton")->click();
    const BoardState second = State();
    key(Qt::Key_Z, Qt::ControlModifier);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(State(), moved);
    EXPECT_EQ(List("widthList")->currentText(), "3");
    EXPECT_EQ(window.CurrentPlay().Lists().Width, 1);
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(State(), second) << "Ctrl+Shift+Z redoes both";
    EXPECT_EQ(List("widthList")->currentText(), "6");
}

TEST_F(WindowTest, CtrlZWithATileHeldPutsItBackOnly) {
    DealOneTwoTwoOne();
    const BoardState before = State();
    Press(Centre(1, 0));
    Move(Centre(9, 9));
    ASSERT_EQ(State().Held, 2);
    QTest::keyClick(Board(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(State(), before);
    EXPECT_EQ(window.CurrentPlay().UndoSteps(), 0u);
}

// One notch of the wheel over the middle of `widget`, as the platform delivers it: to the window,
// which hands it to the widget under the pointer.
void TurnWheel(QWidget* widget, int notches) {
    QWidget* top = widget->window();
    const QPointF at = widget->mapTo(top, QPointF(widget->width() / 2.0, widget->height() / 2.0));
    // A wheel notch is 120 units, and a negative angle turns towards the user, so a positive count
    // moves down a list: one notch takes the width from 3 to 4.
    QWheelEvent event(at, top->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Marks the event as coming from the window system. The helper's name speaks of keys, but it
    // accepts other events too.
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::sendEvent(top->windowHandle(), &event);
}

TEST_F(WindowTest, TheWheelChangesAListOnlyWhileItHasTheFocus) {
    const BoardState before = State();
    for (const char* name : {"tileSetList", "numbersList", "widthList", "heightList"}) {
        const int position = List(name)->currentIndex();
        TurnWheel(List(name), 1);
        TurnWheel(List(name), -1);
        EXPECT_EQ(List(name)->currentIndex(), position) << name;
        EXPECT_EQ(window.focusWidget(), Board()) << name << " took the focus";
    }
    EXPECT_EQ(State(), before) << "no new deal";
    EXPECT_EQ(window.CurrentPlay().UndoSteps(), 0u);

    List("widthList")->setFocus();
    TurnWheel(List("widthList"), 1);
    EXPECT_EQ(List("widthList")->currentText(), "4");
    EXPECT_EQ(State().AreaX2 - State().AreaX1 + 1, 4);
}

TEST_F(WindowTest, EscapeInADroppedOpenListClosesOnlyTheList) {
    QComboBox* numbers = List("numbersList");
    // The window starts without making any list's popup; it comes with its first opening.
    for (const char* name : {"tileSetList", "numbersList", "widthList", "heightList"})
        EXPECT_EQ(List(name)->findChild<QAbstractItemView*>(), nullptr) << name;
    numbers->setFocus();
    numbers->showPopup();
    // A popup opens and closes through the event loop, so both changes are waited for instead of
    // being read at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return numbers->view()->isVisible(); }));
    const BoardState before = State();
    QTest::keyClick(numbers->view(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !numbers->view()->isVisible(); }));
    EXPECT_TRUE(window.isVisible()) << "Escape in the list ended the game";
    EXPECT_EQ(State(), before);
    EXPECT_EQ(numbers->currentText(), "1-9");
    // With the list closed, Escape is END again.
    QTest::keyClick(numbers, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

// Two runs of the game in one folder: what the first leaves at close, the second finds at start.
class SavedGameTest : public ::testing::Test {
  protected:
    SavedGameTest() {
        // The process id and the test name keep tests that run side by side out of each other's
        // folders. Leftovers under the same name are removed first, since a stray save would be
        // loaded as the game.
        folder = std::filesystem::temp_directory_path() /
                 ("tessaly-window-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "state");
        ::setenv("XDG_STATE_HOME", (folder / "state").c_str(), 1);
    }
    ~SavedGameTest() override { std::filesystem::remove_all(folder); }

    // A run of the program, used as its window: the window, and the keeper of its game.
    class Running {
      public:
        explicit Running(const std::filesystem::path& folder)
            : parts_(std::make_unique<Parts>(folder)) {}
        MainWindow* operator->() const { return &parts_->window; }
        MainWindow& operator*() const { return parts_->window; }
        GameKeeper& Keeper() const { return parts_->keeper; }

      private:
        struct Parts {
            explicit Parts(const std::filesystem::path& folder)
                : keeper(window, GameFiles{folder}) {}
            MainWindow window;
            GameKeeper keeper;
        };
        std::unique_ptr<Parts> parts_;
    };

    // As the program starts: the game restored, and its window put back where it was.
    Running Run() {
        Running running(folder);
        running.Keeper().Start();
        return running;
    }

    static void WriteFile(const std::filesystem::path& file, const std::string& text) {
        // The stream is a temporary, so it is flushed and closed when the statement ends and the
        // file can be read straight away. Binary mode keeps "\r\n" as written.
        std::ofstream(file, std::ios::binary) << text;
    }

    std::filesystem::path folder;
};

TEST_F(SavedGameTest, AGameComesBackAsItWasLeft) {
    auto first = Run();
    Find<QComboBox>(*first, "tileSetList")->setCurrentIndex(2);
    Find<QComboBox>(*first, "numbersList")->setCurrentIndex(4);
    Find<QComboBox>(*first, "widthList")->setCurrentIndex(3);
    first->move(120, 90);
    const BoardState& s = first->CurrentPlay().Board();
    // Put one tile into the play area and park another elsewhere.
    for (int i = 0, moved = 0; i < 196 && moved < 2; ++i) {
        const int x = i % 14;
        const int y = i / 14;
        if (s.Kind(x, y) != Tile) continue;
        const QPoint to = moved == 0 ? QPoint(s.AreaX1 * 32 + 16, s.AreaY1 * 32 + 16)
                                     : QPoint(13 * 32 + 16, 13 * 32 + 16);
        if (moved == 1 && s.Kind(13, 13) != Floor) continue;
        test::BoardMouse(*first).Drag(test::BoardMouse::Centre(x, y), to);
        ++moved;
    }
    const BoardState left = s;
    const QPoint place = first->pos();
    first->close();
    ASSERT_TRUE(std::filesystem::exists(folder / "Tessaly.dat"));

    auto second = Run();
    const BoardState& r = second->CurrentPlay().Board();
    EXPECT_EQ(r.Kind, left.Kind);
    EXPECT_EQ(r.Num, left.Num);
    EXPECT_EQ(r.Ans, left.Ans);
    EXPECT_EQ(r.Theme, 2);
    EXPECT_EQ(Find<QComboBox>(*second, "tileSetList")->currentIndex(), 2);
    EXPECT_EQ(Find<QComboBox>(*second, "numbersList")->currentIndex(), 4);
    EXPECT_EQ(Find<QComboBox>(*second, "widthList")->currentIndex(), 3);
    EXPECT_EQ(Find<QComboBox>(*second, "heightList")->currentIndex(), 1);
    EXPECT_EQ(r.AreaX1, left.AreaX1);
    EXPECT_EQ(r.AreaX2, left.AreaX2);
    EXPECT_EQ(r.AreaY1, left.AreaY1);
    EXPECT_EQ(r.AreaY2, left.AreaY2);
    EXPECT_EQ(r.Result, Rating::None);
    EXPECT_EQ(r.Held, std::nullopt);
    // The platform places the frame, and tells the window when it has.
    EXPECT_TRUE(QTest::qWaitFor([&] { return second->pos() == place; })) << second->pos().x();
}

TEST_F(SavedGameTest, ASolvedBoardIsRatedAgainAndAHeldTileIsPutBackFirst) {
    auto first = Run();
    const BoardState& s = first->CurrentPlay().Board();
    test::BoardMouse(*first).Solve(s);
    ASSERT_EQ(s.Result, Rating::Perfect);
    const BoardState solved = s;
    // Lift a tile and close while holding it: it goes back before the save.
    const QPoint inset = Find(*first, "boardView")->contentsRect().topLeft();
    QTest::mousePress(Find(*first, "boardView"), Qt::LeftButton, {},
                      QPoint(s.AreaX1 * 32 + 5, s.AreaY1 * 32 + 5) + inset);
    QTest::mouseMove(Find(*first, "boardView"), QPoint(20, 20) + inset);
    ASSERT_TRUE(s.Held.has_value());
    first->close();

    auto second = Run();
    EXPECT_EQ(second->CurrentPlay().Board().Result, Rating::Perfect);
    EXPECT_EQ(second->CurrentPlay().Board().Kind, solved.Kind);
    EXPECT_EQ(second->CurrentPlay().Board().Num, solved.Num);
}

// Empty, no saved game, or cut short: each is kept aside under the next free name, a fresh game
// starts, and closing saves it beside what was kept.
TEST_F(SavedGameTest, AnUnreadableFileIsKeptAndAFreshGameIsSavedBesideIt) {
    const struct {
        const char* contents;
        const char* keptAs;
    } cases[] = {{"", "Tessaly.dat.unreadable"},
                 {"garbage\r\n", "Tessaly.dat.unreadable-2"},
                 {"1440,960,0,13,7,1,\r\n", "Tessaly.dat.unreadable-3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.contents);
        WriteFile(folder / "Tessaly.dat", c.contents);
        auto window = Run();
        EXPECT_EQ(Find<QComboBox>(*window, "numbersList")->currentText(), "1-9");
        EXPECT_EQ(window->CurrentPlay().Board().AreaX1, 5);
        EXPECT_EQ(window->CurrentPlay().Board().Kind(6, 6), Hole);
        EXPECT_EQ(ReadFile(folder / c.keptAs, 100), c.contents);
        window->close();
        EXPECT_EQ(ReadFile(folder / c.keptAs, 100), c.contents);
        const auto saved = ReadFile(folder / "Tessaly.dat", kMaxSavedGameBytes);
        ASSERT_TRUE(saved.has_value());
        EXPECT_TRUE(ParseSavedGame(*saved).has_value());
    }
}

TEST_F(SavedGameTest, ASaveOfTheLastKnownStatePutsAHeldTileBackOnlyInTheFile) {
    auto window = Run();
    const BoardState& s = window->CurrentPlay().Board();
    int from = 0;
    while (s.Kind(from % 14, from / 14) != Tile)
        ++from;
    const Cell home{static_cast<int16_t>(from % 14), static_cast<int16_t>(from / 14)};
    const int16_t number = s.Num(home.X, home.Y);
    const QPoint inset = Find(*window, "boardView")->contentsRect().topLeft();
    QTest::mousePress(Find(*window, "boardView"), Qt::LeftButton, {},
                      QPoint(home.X * 32 + 16, home.Y * 32 + 16) + inset);
    ASSERT_EQ(s.Held, number);
    // Moved by the player: the save keeps the window's last place, not the one it started at.
    window->move(130, 70);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->pos() == QPoint(130, 70); }));

    window.Keeper().SaveCopy();
    EXPECT_EQ(s.Held, number) << "play goes on with the tile in hand";
    const auto saved = ParseSavedGame(ReadFile(folder / "Tessaly.dat", kMaxSavedGameBytes).value());
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->Kind(home.X, home.Y), static_cast<int16_t>(Tile));
    EXPECT_EQ(saved->Num(home.X, home.Y), number);
    const int twips = qRound(1440.0 / window->screen()->logicalDotsPerInchX());
    EXPECT_EQ(saved->Left, 130 * twips);
    EXPECT_EQ(saved->Top, 70 * twips);

    // A process that exits before its window has loaded a game leaves the file alone.
    const auto before = ReadFile(folder / "Tessaly.dat", kMaxSavedGameBytes);
    MainWindow unloaded;
    GameKeeper keeper(unloaded, GameFiles{folder});
    keeper.SaveBeforeExit();
    keeper.End(SaveFailureReport::ToStderr);
    EXPECT_EQ(ReadFile(folder / "Tessaly.dat", kMaxSavedGameBytes), before);
}

TEST_F(SavedGameTest, AFatalMessageSavesTheGameBeforeTheProcessAborts) {
    auto window = Run();
    const SavedGame playing =
        SavedGameOf(window->CurrentPlay().Board(), 0, 0, window->CurrentPlay().Lists());
    ASSERT_FALSE(std::filesystem::exists(folder / "Tessaly.dat"));
    // The child process saves and aborts; the folder is what it leaves behind.
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_DEATH(
        {
            WatchThread watch;
            SessionEnd end(window.Keeper(), *window, watch);
            qFatal("the display is gone");
        },
        "the display is gone");
    const auto saved = ReadFile(folder / "Tessaly.dat", kMaxSavedGameBytes);
    ASSERT_TRUE(saved.has_value()) << "nothing was saved";
    const auto game = ParseSavedGame(*saved);
    ASSERT_TRUE(game.has_value());
    EXPECT_EQ(game->Kind, playing.Kind);
    EXPECT_EQ(game->Num, playing.Num);
}

// Answers the box that a failed save shows, once it is shown; the answer comes from the event
// loop, as the player's would.
class FailedSaveBox {
  public:
    // `answer` runs on each box and returns the button to click; NoButton leaves it open.
    explicit FailedSaveBox(std::function<QMessageBox::StandardButton(QMessageBox&)> answer)
        : answer_(std::move(answer)) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || box == answered_ || !box->isVisible()) return;
            answered_ = box;
            ++shown;
            const QMessageBox::StandardButton button = answer_(*box);
            if (button != QMessageBox::NoButton) {
                QTest::mouseClick(box->button(button), Qt::LeftButton);
            }
        });
        timer_.start();
    }

    // Whether the box is open now.
    static bool Open() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        return box && box->isVisible();
    }

    int shown = 0;

  private:
    std::function<QMessageBox::StandardButton(QMessageBox&)> answer_;
    // Turns null when the box is destroyed, so a later box that happens to get the same address
    // still counts as new.
    QPointer<QMessageBox> answered_;
    // Declared last and so destroyed first: no tick can reach the callback once that is gone.
    QTimer timer_;
};

// The program folder refuses the game (a folder stands where the file goes) and so does the
// state folder (XDG_STATE_HOME runs through a plain file).
class FailedSaveTest : public SavedGameTest {
  protected:
    FailedSaveTest() {
        WriteFile(folder / "plain", "");
        ::setenv("XDG_STATE_HOME", (folder / "plain" / "state").c_str(), 1);
    }
    void BreakBothFolders() { std::filesystem::create_directory(folder / "Tessaly.dat"); }
    void MendTheProgramFolder() { std::filesystem::remove(folder / "Tessaly.dat"); }
    std::string Reason() const {
        return (folder / "Tessaly.dat").string() + ": Is a directory\n\n" +
               (folder / "plain" / "state" / "tessaly" / "Tessaly.dat").string() +
               ": Not a directory";
    }
    // The width list's position in the saved game; -1 when none was saved.
    int SavedWidth() const {
        const auto saved = ReadFile(folder / "Tessaly.dat", kMaxSavedGameBytes);
        const auto game = saved ? ParseSavedGame(*saved) : std::nullopt;
        return game ? game->Lists.Width : -1;
    }
    static bool Closes(MainWindow& window) {
        return QTest::qWaitFor([&] { return !window.isVisible(); }, 5000);
    }
};

TEST_F(FailedSaveTest, RetryAfterTheFolderIsMendedSavesTheGame) {
    auto window = Run();
    Find<QComboBox>(*window, "widthList")->setCurrentIndex(4);
    BreakBothFolders();
    FailedSaveBox box([&](QMessageBox& shown) {
        EXPECT_EQ(shown.text(), "The game could not be saved.");
        EXPECT_THAT(shown.informativeText().toStdString(), ::testing::StartsWith(Reason()));
        EXPECT_TRUE(shown.button(QMessageBox::Discard));
        EXPECT_TRUE(window->isVisible());
        MendTheProgramFolder();
        return QMessageBox::Retry;
    });
    EXPECT_FALSE(window->close()) << "the window waits for the answer";
    ASSERT_TRUE(Closes(*window));
    EXPECT_EQ(box.shown, 1);
    EXPECT_EQ(SavedWidth(), 4);
}

TEST_F(FailedSaveTest, DiscardClosesWithoutSavingAndRetryAsksAgain) {
    auto window = Run();
    BreakBothFolders();
    FailedSaveBox box(
        [&](QMessageBox&) { return box.shown < 3 ? QMessageBox::Retry : QMessageBox::Discard; });
    window->close();
    ASSERT_TRUE(Closes(*window));
    EXPECT_EQ(box.shown, 3);
    EXPECT_TRUE(std::filesystem::is_directory(folder / "Tessaly.dat"));
}

// While the box is open, the window's close, asked again in any way, waits for the answer: the
// game it asks about is never dropped by a close.
TEST_F(FailedSaveTest, AnotherCloseWithTheQuestionOpenWaitsForTheAnswer) {
    auto window = Run();
    Find<QComboBox>(*window, "widthList")->setCurrentIndex(5);
    BreakBothFolders();
    FailedSaveBox box([](QMessageBox&) { return QMessageBox::NoButton; });
    window->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return box.shown == 1; }));
    MendTheProgramFolder();
    EXPECT_FALSE(window->close());
    QCloseEvent fromTheWindowManager;
    QApplication::sendEvent(&*window, &fromTheWindowManager);
    EXPECT_FALSE(fromTheWindowManager.isAccepted());
    QTest::qWait(50);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(FailedSaveBox::Open());
    EXPECT_EQ(SavedWidth(), -1);
    // The answer settles it.
    QTest::mouseClick(
        qobject_cast<QMessageBox*>(QApplication::activeModalWidget())->button(QMessageBox::Retry),
        Qt::LeftButton);
    ASSERT_TRUE(Closes(*window));
    EXPECT_EQ(SavedWidth(), 5);
}

// The desktop session asks for its data while the box is open: the answer is whether the game
// got saved; once it is, the box goes and the window closes, as after a Retry that saved.
TEST_F(FailedSaveTest, TheSessionsRequestToSaveWithTheQuestionOpenIsAnsweredTruly) {
    auto window = Run();
    Find<QComboBox>(*window, "widthList")->setCurrentIndex(2);
    BreakBothFolders();
    FailedSaveBox box([](QMessageBox&) { return QMessageBox::NoButton; });
    window->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return box.shown == 1; }));
    EXPECT_FALSE(window.Keeper().SaveCopy()) << "still refused";
    EXPECT_TRUE(FailedSaveBox::Open());
    MendTheProgramFolder();
    EXPECT_TRUE(window.Keeper().SaveCopy());
    EXPECT_EQ(SavedWidth(), 2);
    ASSERT_TRUE(Closes(*window));
    EXPECT_FALSE(FailedSaveBox::Open());
}

// A signal, the window destroyed from outside, the display lost or the session's Die while the
// box is open ends the session: the game is tried once more, and the box's answer, should it
// still come, changes nothing.
TEST_F(FailedSaveTest, ASessionEndWithTheQuestionOpenTriesTheSaveOnceMore) {
    const struct {
        const char* name;
        bool mended;
        std::function<void(GameKeeper&)> end;
    } cases[] = {
        {"a signal, mended meanwhile", true,
         [](GameKeeper& k) { k.End(SaveFailureReport::ToStderr); }},
        {"a signal, still broken", false,
         [](GameKeeper& k) { k.End(SaveFailureReport::ToStderr); }},
        {"the display lost", true, [](GameKeeper& k) { k.SaveBeforeExit(); }},
        {"the session's Die", true, [](GameKeeper& k) { k.Quitting(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder / "Tessaly.dat");
        auto window = Run();
        Find<QComboBox>(*window, "widthList")->setCurrentIndex(3);
        BreakBothFolders();
        FailedSaveBox box([](QMessageBox&) { return QMessageBox::NoButton; });
        window->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return box.shown == 1; }));
        if (c.mended) MendTheProgramFolder();
        c.end(window.Keeper());
        EXPECT_EQ(SavedWidth(), c.mended ? 3 : -1);
        // Whatever the box then says, the session has settled the game: the window may close.
        if (auto* open = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            QTest::mouseClick(open->button(QMessageBox::Discard), Qt::LeftButton);
        }
        EXPECT_TRUE(window->close());
        EXPECT_EQ(SavedWidth(), c.mended ? 3 : -1);
    }
}

TEST_F(FailedSaveTest, WithoutAWindowToAskInTheReasonGoesToStderr) {
    auto window = Run();
    BreakBothFolders();
    FailedSaveBox box([](QMessageBox&) { return QMessageBox::Discard; });
    std::fflush(stderr);
    const int saved = ::dup(2);
    std::FILE* log = std::tmpfile();
    ::dup2(::fileno(log), 2);
    const bool ok = window.Keeper().SaveCopy();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    std::rewind(log);
    std::string text(4096, '\0');
    text.resize(std::fread(text.data(), 1, text.size(), log));
    std::fclose(log);
    EXPECT_FALSE(ok);
    EXPECT_EQ(box.shown, 0);
    EXPECT_EQ(text, "tessaly: the game could not be saved: " + (folder / "Tessaly.dat").string() +
                        ": Is a directory\ntessaly: the game could not be saved: " +
                        (folder / "plain" / "state" / "tessaly" / "Tessaly.dat").string() +
                        ": Not a directory\n");
}

}  // namespace
}  // namespace tessaly
