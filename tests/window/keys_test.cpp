// The window's keys come from one table: the actions the window makes of it, the help built from
// it, and the manual page and the README, which must name every key it holds.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <optional>
#include <set>

#include "tests/support/deals.h"
#include "tests/support/window_fixture.h"
#include "window/help_window.h"
#include "window/key_actions.h"
#include "window/main_window.h"

namespace tessaly {
namespace {

// The lines of a file of the source tree from the first that starts with `from` up to the next
// that starts with `to`.
QString Section(const char* file, const QString& from, const QString& to) {
    QFile text(QStringLiteral(TESSALY_SOURCE_DIR "/") + QString::fromLatin1(file));
    EXPECT_TRUE(text.open(QIODevice::ReadOnly | QIODevice::Text)) << file;
    QString section;
    bool in = false;
    for (const QString& line : QString::fromUtf8(text.readAll()).split(u'\n')) {
        // The end is tested before the start because the heading can match both: `## Keys` also
        // begins with `## `. While `in` is false that line passes the first test and opens the
        // section; with the two tests swapped it would end the section at once and leave it empty.
        // A `### ` line does not begin with `## `, so subsections stay in.
        if (in && line.startsWith(to)) break;
        if (line.startsWith(from)) in = true;
        if (in) section += line + u'\n';
    }
    // A missing heading or an unreadable file ends here as an empty string. The check does not
    // stop the test, so the caller goes on to report the names it cannot find.
    EXPECT_FALSE(section.isEmpty()) << file << ": no " << from.toStdString();
    return section;
}

TEST(KeyActions, TheManualPageTheReadmeAndTheHelpNameEveryKey) {
    const QString manual =
        Section("packaging/tessaly.6.in", QStringLiteral(".SH KEYS"), QStringLiteral(".SH "));
    const QString readme = Section("README.md", QStringLiteral("## Keys"), QStringLiteral("## "));
    HelpWindow help(nullptr);
    const QString page = help.Text()->toPlainText();
    for (const KeyAction& key : KeyActions()) {
        for (const QString& name : key.Keys) {
            EXPECT_TRUE(manual.contains(name, Qt::CaseInsensitive))
                << "tessaly.6.in: " << name.toStdString();
            EXPECT_TRUE(readme.contains(name, Qt::CaseInsensitive))
                << "README.md: " << name.toStdString();
            // Capitals may differ in the manual page and the README, but the help has to spell the
            // name exactly as the table does.
            EXPECT_TRUE(page.contains(name)) << "help: " << name.toStdString();
        }
        // Looks for the first three words only, fields 0 to 2 between spaces; a shorter text is
        // looked for whole.
        EXPECT_TRUE(page.contains(QString::fromUtf8(key.Does).section(u' ', 0, 2))) << key.Does;
    }
}

// The board's keys are its lines of the table: each key there is what its line says to the board,
// with Shift or on the keypad too, unless Shift makes it another line's key, and never with Ctrl,
// Alt or Meta; every key of the board has one, and none of the window's keys is the board's.
TEST(KeyActions, TheBoardAnswersTheKeysOfItsLinesAndNoOthers) {
    std::set<BoardKey> answered;
    for (const KeyAction& line : KeyActions()) {
        if (line.Place == KeyPlace::Window) {
            EXPECT_TRUE(line.OnTheBoard.isEmpty()) << line.Does;
            for (const QKeySequence& keys : line.Shortcuts) {
                EXPECT_EQ(BoardKeyOf(keys[0].key(), keys[0].keyboardModifiers()), std::nullopt)
                    << keys.toString().toStdString();
            }
            continue;
        }
        ASSERT_EQ(line.OnTheBoard.size(), line.Shortcuts.size()) << line.Does;
        for (qsizetype i = 0; i < line.Shortcuts.size(); ++i) {
            const int key = line.Shortcuts[i][0].key();
            const Qt::KeyboardModifiers named = line.Shortcuts[i][0].keyboardModifiers();
            const BoardKey does = line.OnTheBoard[i];
            EXPECT_TRUE(answered.insert(does).second) << "twice: " << static_cast<int>(does);
            EXPECT_EQ(BoardKeyOf(key, named), does);
            EXPECT_EQ(BoardKeyOf(key, named | Qt::KeypadModifier), does);
            if (!(named & Qt::ShiftModifier) && key != Qt::Key_F2) {
                EXPECT_EQ(BoardKeyOf(key, Qt::ShiftModifier | Qt::KeypadModifier), does);
            }
            for (const Qt::KeyboardModifier mod :
                 {Qt::ControlModifier, Qt::AltModifier, Qt::MetaModifier})
                EXPECT_EQ(BoardKeyOf(key, mod), std::nullopt) << static_cast<int>(does);
        }
    }
    EXPECT_EQ(answered.size(), 13u) << "every key of the board, Left to Tell, has its line";
    // Shift turns F2 back; it changes no other key of the board.
    EXPECT_EQ(BoardKeyOf(Qt::Key_F2, {}), BoardKey::NextTile);
    EXPECT_EQ(BoardKeyOf(Qt::Key_F2, Qt::ShiftModifier), BoardKey::PreviousTile);
    EXPECT_EQ(BoardKeyOf(Qt::Key_F3, Qt::ShiftModifier), BoardKey::FirstEmpty);
    EXPECT_EQ(BoardKeyOf(Qt::Key_A, {}), std::nullopt);
}

class WindowActions : public test::StartedWindow {
  protected:
    QAction* Action(const char* name) { return test::Find<QAction>(window, name); }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = {}) {
        QTest::keyClick(window.focusWidget(), key, mods);
    }
};

TEST_F(WindowActions, EachWindowKeyIsAnActionOfTheWindowWithTheTablesShortcutsAndTooltip) {
    for (const KeyAction& key : KeyActions()) {
        if (key.Action == WindowAction::None) continue;
        QAction* action = Action(key.Name);
        // Fatal, since the lines below dereference the pointer.
        ASSERT_NE(action, nullptr);
        // A key a screen reader is offered first reaches the window as a key, not a shortcut.
        EXPECT_EQ(action->shortcuts(), key.ReaderFirst ? QList<QKeySequence>{} : key.Shortcuts)
            << key.Name;
        EXPECT_EQ(action->text(), QString::fromUtf8(key.Text));
        // Being found by name is not enough: Qt acts on an action's shortcut only once the action
        // is added to a widget.
        EXPECT_TRUE(window.actions().contains(action)) << key.Name;
        for (const QString& name : key.Keys)
            EXPECT_TRUE(action->toolTip().contains(name)) << key.Name << ": " << name.toStdString();
    }
}

TEST_F(WindowActions, UndoAndRedoAreEnabledOnlyWhenThereIsSomethingToUndoOrRedo) {
    QAction* undo = Action("undoAction");
    QAction* redo = Action("redoAction");
    const auto expect = [&](bool undoable, bool redoable, const char* when) {
        EXPECT_EQ(undo->isEnabled(), undoable) << when;
        EXPECT_EQ(redo->isEnabled(), redoable) << when;
    };
    expect(false, false, "a fresh game");

    const BoardState& s = window.CurrentPlay().Board();
    QWidget* board = test::Find(window, "boardView");
    const QPoint inset = board->contentsRect().topLeft();
    int tile = 0;
    while (s.Kind(tile % 14, tile / 14) != CellKind::Tile)
        ++tile;
    const QPoint from = inset + QPoint(tile % 14 * 32 + 16, tile / 14 * 32 + 16);
    QTest::mousePress(board, Qt::LeftButton, {}, from);
    expect(true, true, "a tile in hand, which either puts back");
    QTest::mouseRelease(board, Qt::LeftButton, {},
                        inset + QPoint(s.AreaX1 * 32 + 16, s.AreaY1 * 32 + 16));
    ASSERT_FALSE(s.Held.has_value());
    expect(true, false, "a move made");
    Key(Qt::Key_Z, Qt::ControlModifier);
    expect(false, true, "the move undone");
    Key(Qt::Key_Y, Qt::ControlModifier);
    expect(true, false, "and redone");
    test::Find<QPushButton>(window, "startButton")->click();
    expect(true, false, "a deal");
}

}  // namespace
}  // namespace tessaly
