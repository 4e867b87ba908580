// The keyboard on the real window: real key events, the real surface read back as pixels.
#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include "platform/qt/qt_surface.h"
#include "platform/qt/tile_sheets.h"
#include "save/saved_game.h"
#include "tests/support/deals.h"
#include "tests/support/window_fixture.h"
#include "view/board_painting.h"
#include "view/colours.h"
#include "window/main_window.h"

namespace tessaly {
namespace {

using enum CellKind;

// A window on the 2 x 2 deal of rows "1 2" / "2 1" ("1-3"), tiles 1 2 2 1 parked on (0..3, 0),
// played with keys sent to whatever has the focus.
class KeyboardWindow : public test::StartedWindow {
  protected:
    explicit KeyboardWindow(std::optional<GameFiles> files = std::nullopt)
        : StartedWindow(std::move(files)) {
        test::ShowGame(window, test::DealOneTwoTwoOne(), test::kTwoByTwoOneToThree);
        ChooseTileSet(0);
    }

    const BoardState& State() { return window.CurrentPlay().Board(); }
    const BoardCursor& Cursor() { return window.CurrentPlay().Cursor(); }

    void ChooseTileSet(int set) {
        // There and back, so that the choice repaints even when the set is already chosen.
        tileSets->setCurrentIndex(set == 0 ? 1 : 0);
        tileSets->setCurrentIndex(set);
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = {}) {
        QTest::keyClick(window.focusWidget(), key, mods);
    }
    // Arrow keys from the cursor to (x, y); the first key of a hidden cursor only shows it.
    // A key that does not move the cursor ends the walk, which then fails, within as many steps
    // as the board is wide.
    void CursorTo(int x, int y) {
        if (!Cursor().Shown()) Key(Qt::Key_Down);
        for (int steps = 0; Cursor().At().X != x && steps <= kBoardCells; ++steps)
            Key(Cursor().At().X < x ? Qt::Key_Right : Qt::Key_Left);
        for (int steps = 0; Cursor().At().Y != y && steps <= kBoardCells; ++steps)
            Key(Cursor().At().Y < y ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_EQ(Cursor().At(), (Cell{static_cast<int16_t>(x), static_cast<int16_t>(y)}))
            << "the keys did not take the cursor there";
    }
    void SpaceAt(int x, int y) {
        CursorTo(x, y);
        Key(Qt::Key_Space);
    }

    // The board as the player sees it: the 448 x 448 pixels inside its border.
    QImage Shown() const {
        return board->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(2, 2, 448, 448);
    }
    static QImage CellOf(const QImage& picture, int x, int y) {
        return picture.copy(32 * x, 32 * y, 32, 32);
    }

    QWidget* board = test::Find(window, "boardView");
    QComboBox* tileSets = test::Find<QComboBox>(window, "tileSetList");
};

TEST_F(KeyboardWindow, KeysAloneSolveTheBoardAndItShowsPerfect) {
    for (const auto& [fx, tx, ty] : {std::tuple{0, 6, 6}, {1, 7, 6}, {2, 6, 7}, {3, 7, 7}}) {
        SpaceAt(fx, 0);
        ASSERT_TRUE(State().Held.has_value());
        SpaceAt(tx, ty);
        ASSERT_FALSE(State().Held.has_value());
    }
    EXPECT_EQ(State().Result, Rating::Perfect);

    // The surface shows that board with its banner and the cursor, as painted from scratch.
    const TileSheetImages sheets = LoadTileSheets();
    QtSurface expected(sheets);
    PaintBoard(State(), expected);
    DrawCursor(expected, 7, 7);
    const QImage shown = Shown();
    EXPECT_EQ(shown, expected.Image().convertToFormat(QImage::Format_RGB32));
    int banner = 0;  // pixels of the banner's pale gold above the clue row
    for (int y = 0; y < 5 * 32; ++y) {
        for (int x = 0; x < 448; ++x)
            banner += shown.pixel(x, y) == qRgb(0xF0, 0xE0, 0xA0);
    }
    EXPECT_GT(banner, 50);
}

TEST_F(KeyboardWindow, TheRingShowsOnEveryTileSetAndKindOfCellAndLeavesNoTrace) {
    const QRgb yellow = qRgb(kCursorOuter.Red(), kCursorOuter.Green(), kCursorOuter.Blue());
    const QRgb black = qRgb(kCursorInner.Red(), kCursorInner.Green(), kCursorInner.Blue());
    for (int set = 0; set < kTileSets; ++set) {
        ChooseTileSet(set);
        for (const auto& [x, y, kind] : {std::tuple{0, 0, Tile}, {5, 6, Clue}, {10, 10, Floor}}) {
            SCOPED_TRACE(testing::Message() << "set " << set << " cell " << x << "," << y);
            ASSERT_EQ(State().Kind(x, y), kind);
            CursorTo(x + 1, y);
            const QImage without = CellOf(Shown(), x, y);
            Key(Qt::Key_Left);
            const QImage with = CellOf(Shown(), x, y);
            int outer = 0, inner = 0, same = 0;
            for (int py = 0; py < 32; ++py) {
                for (int px = 0; px < 32; ++px) {
                    const int ring = std::min({px, py, 31 - px, 31 - py});
                    const QRgb c = with.pixel(px, py);
                    if (ring < 2) outer += c == yellow;
                    if (ring == 2 || ring == 3) inner += c == black;
                    if (ring >= 4) same += c == without.pixel(px, py);
                }
            }
            // Two pixels of each colour (how they stand out: tests/view/cursor_ring_test.cpp).
            EXPECT_EQ(outer, 124 + 116);
            EXPECT_EQ(inner, 108 + 100);
            EXPECT_EQ(same, 24 * 24) << "the cell itself shows through";
            Key(Qt::Key_Right);
            EXPECT_EQ(CellOf(Shown(), x, y), without) << "moved on: the cell is as it was";
        }
    }
}

TEST_F(KeyboardWindow, TheCursorCarriesTheTileAndGoesWithTheFocus) {
    SpaceAt(1, 0);
    ASSERT_EQ(State().Held, 2);
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    const QImage carried = CellOf(Shown(), 1, 2);
    const TileSheetImages sheets = LoadTileSheets();
    EXPECT_EQ(carried.copy(4, 4, 24, 24), sheets[0].copy(2 * 32 + 4, 4, 24, 24))
        << "tile 2 drawn inside the ring";
    EXPECT_EQ(CellOf(Shown(), 1, 0), sheets[0].copy(10 * 32, 0, 32, 32)) << "Floor where it was";
    EXPECT_EQ(CellOf(Shown(), 1, 1), sheets[0].copy(10 * 32, 0, 32, 32)) << "and where it passed";

    // Tab goes round the controls and the board; the ring goes and comes back with the focus.
    Key(Qt::Key_Tab);
    EXPECT_EQ(window.focusWidget(), tileSets);
    EXPECT_EQ(CellOf(Shown(), 1, 2).pixel(0, 0), sheets[0].pixel(2 * 32, 0)) << "no ring";
    EXPECT_EQ(CellOf(Shown(), 1, 2).copy(4, 4, 24, 24), carried.copy(4, 4, 24, 24));
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(window.focusWidget(), board);
    EXPECT_EQ(CellOf(Shown(), 1, 2), carried);
    test::Find<QPushButton>(window, "endButton")->setFocus();
    Key(Qt::Key_Tab);
    EXPECT_EQ(window.focusWidget(), board) << "END, then the board";

    // A mouse press hides the cursor; the release drops the tile under the pointer.
    const QPoint inset = board->contentsRect().topLeft();
    QTest::mousePress(board, Qt::LeftButton, {}, inset + QPoint(9 * 32 + 16, 12 * 32 + 16));
    QTest::mouseMove(board, inset + QPoint(9 * 32 + 20, 12 * 32 + 10));
    QTest::mouseRelease(board, Qt::LeftButton, {}, inset + QPoint(9 * 32 + 20, 12 * 32 + 10));
    EXPECT_EQ(State().Held, std::nullopt);
    EXPECT_EQ(State().Kind(9, 12), Tile);
    EXPECT_EQ(State().Num(9, 12), 2);
    EXPECT_FALSE(Cursor().Shown());
    EXPECT_EQ(CellOf(Shown(), 1, 2), sheets[0].copy(10 * 32, 0, 32, 32)) << "no ring, no tile";

    // Enter deals as ever, a tile lifted by the keys staying held and carried.
    SpaceAt(0, 0);
    ASSERT_EQ(State().Held, 1);
    const size_t steps = window.CurrentPlay().UndoSteps();
    Key(Qt::Key_Return);
    EXPECT_EQ(window.CurrentPlay().UndoSteps(), steps + 1) << "a new deal";
    EXPECT_EQ(State().Held, 1);
    EXPECT_EQ(CellOf(Shown(), 0, 0).copy(4, 4, 24, 24), sheets[0].copy(1 * 32 + 4, 4, 24, 24));
    EXPECT_EQ(CellOf(Shown(), 0, 0).pixel(0, 0),
              qRgb(kCursorOuter.Red(), kCursorOuter.Green(), kCursorOuter.Blue()));
}

// A key as the keyboard sends it while it is held down: with the repeat flag of its press.
void SendHeldKey(QWidget* widget, QEvent::Type type, Qt::Key key, bool repeat) {
    QKeyEvent event(type, key, Qt::NoModifier, key == Qt::Key_Space ? QStringLiteral(" ") : "",
                    repeat);
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::sendEvent(widget, &event);
}

TEST_F(KeyboardWindow, SpaceHeldDownLiftsOnceAndModifiedKeysLeaveTheCursorAlone) {
    CursorTo(1, 0);
    SendHeldKey(board, QEvent::KeyPress, Qt::Key_Space, false);
    ASSERT_EQ(State().Held, 2);
    for (int repeat = 0; repeat < 3; ++repeat) {
        SendHeldKey(board, QEvent::KeyRelease, Qt::Key_Space, true);
        SendHeldKey(board, QEvent::KeyPress, Qt::Key_Space, true);
        EXPECT_EQ(State().Held, 2) << "repeat " << repeat << " dropped the tile again";
    }
    SendHeldKey(board, QEvent::KeyRelease, Qt::Key_Space, false);
    EXPECT_EQ(State().Held, 2);
    EXPECT_EQ(State().Kind(1, 0), Floor);
    Key(Qt::Key_Space);
    ASSERT_EQ(State().Held, std::nullopt) << "a new press drops it";

    // Arrows, line ends and Space with Ctrl or Alt belong to the window's shortcuts, not the
    // cursor: it stays on (1, 0), and nothing is lifted.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    } keys[] = {{Qt::Key_Right, Qt::ControlModifier}, {Qt::Key_Down, Qt::ControlModifier},
                {Qt::Key_Left, Qt::AltModifier},      {Qt::Key_End, Qt::ControlModifier},
                {Qt::Key_PageDown, Qt::AltModifier},  {Qt::Key_Space, Qt::ControlModifier}};
    for (const auto& k : keys) {
        Key(k.key, k.mods);
        EXPECT_EQ(Cursor().At(), (Cell{1, 0}))
            << QKeySequence(k.key | k.mods).toString().toStdString();
        EXPECT_EQ(State().Held, std::nullopt)
            << QKeySequence(k.key | k.mods).toString().toStdString();
    }
    Key(Qt::Key_Right);
    EXPECT_EQ(Cursor().At(), (Cell{2, 0})) << "the plain key still moves it";
}

// With a folder, so that closing saves the game.
class KeyboardSavedWindow : public KeyboardWindow {
  protected:
    static std::filesystem::path Folder() {
        return std::filesystem::temp_directory_path() /
               ("tessaly-keys-" + std::to_string(::getpid()));
    }
    static GameFiles Files() {
        std::filesystem::remove_all(Folder());
        std::filesystem::create_directories(Folder() / "state");
        ::setenv("XDG_STATE_HOME", (Folder() / "state").c_str(), 1);
        return {Folder()};
    }
    KeyboardSavedWindow() : KeyboardWindow(Files()) {}
    ~KeyboardSavedWindow() override { std::filesystem::remove_all(Folder()); }
};

TEST_F(KeyboardSavedWindow, EscapeWithAKeyboardHeldTileSavesItBackInItsCell) {
    SpaceAt(2, 0);
    CursorTo(7, 7);
    ASSERT_EQ(State().Held, 2);
    Key(Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    std::ifstream in(Folder() / "Tessaly.dat", std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::optional<SavedGame> saved = ParseSavedGame(file);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->Kind(2, 0), static_cast<int16_t>(Tile));
    EXPECT_EQ(saved->Num(2, 0), 2);
    EXPECT_EQ(saved->Kind(7, 7), static_cast<int16_t>(Hole));
}

}  // namespace
}  // namespace tessaly
