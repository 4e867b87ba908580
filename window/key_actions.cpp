#include "window/key_actions.h"

#include <vector>

#include "platform/qt/text.h"
#include "platform/translation.h"

namespace tessaly {

std::span<const KeyAction> KeyActions() {
    using enum KeyPlace;
    using enum WindowAction;
    static const std::vector<KeyAction> kKeys = {
        {Board,
         None,
         nullptr,
         nullptr,
         {QStringLiteral("Arrow keys")},
         {QKeySequence(Qt::Key_Left), QKeySequence(Qt::Key_Right), QKeySequence(Qt::Key_Up),
          QKeySequence(Qt::Key_Down)},
         {BoardKey::Left, BoardKey::Right, BoardKey::Up, BoardKey::Down},
         "show the cursor (first on the top-left cell of the play area) and move it one cell."},
        {Board,
         None,
         nullptr,
         nullptr,
         {QStringLiteral("Home"), QStringLiteral("End")},
         {QKeySequence(Qt::Key_Home), QKeySequence(Qt::Key_End)},
         {BoardKey::RowStart, BoardKey::RowEnd},
         "first, last column of the row."},
        {Board,
         None,
         nullptr,
         nullptr,
         {QStringLiteral("Page Up"), QStringLiteral("Page Down")},
         {QKeySequence(Qt::Key_PageUp), QKeySequence(Qt::Key_PageDown)},
         {BoardKey::ColumnTop, BoardKey::ColumnBottom},
         "first, last row of the column."},
        {Board,
         None,
         nullptr,
         nullptr,
         {QStringLiteral("Space")},
         {QKeySequence(Qt::Key_Space)},
         {BoardKey::Space},
         "lifts the tile under the cursor, or drops the held tile on the cursor's cell when that "
         "is a free floor or play-area cell (elsewhere it stays held)."},
        // Enter on the keypad as well as the main keyboard; while a screen reader runs, keypad
        // Enter is the reader's (MainWindow::keyPressEvent).
        {Window,
         Start,
         "startAction",
         "START",
         {QStringLiteral("Enter")},
         {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)},
         {},
         "START: a new puzzle (on a focused button, that button).",
         true},
        {Window,
         End,
         "endAction",
         "END",
         {QStringLiteral("Escape")},
         {QKeySequence(Qt::Key_Escape)},
         {},
         "END: puts a held tile back, saves and closes the game (while a list is dropped open, "
         "Escape only closes the list)."},
        {Window,
         Undo,
         "undoAction",
         "Undo",
         {QStringLiteral("Ctrl+Z")},
         {QKeySequence(Qt::CTRL | Qt::Key_Z)},
         {},
         "undo. Every deal and every move can be undone."},
        {Window,
         Redo,
         "redoAction",
         "Redo",
         {QStringLiteral("Ctrl+Shift+Z"), QStringLiteral("Ctrl+Y")},
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
         {},
         "redo."},
        {Window,
         Hint,
         "hintAction",
         "Hint",
         {QStringLiteral("Ctrl+H")},
         {QKeySequence(Qt::CTRL | Qt::Key_H)},
         {},
         "a hint: one tile moved towards a solution that keeps as many of the placed tiles as "
         "any can, a wrong one taken out first; the cursor goes to it. A tile in hand is put back "
         "first."},
        {Window,
         Solve,
         "solveAction",
         "Solve",
         {QStringLiteral("Ctrl+Shift+H")},
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H)},
         {},
         "solve: asks first (Enter yes, Escape no), then puts every tile where such a solution "
         "has it at once, rated as ever."},
        {Window,
         Help,
         "helpAction",
         "Help",
         {QStringLiteral("F1")},
         {QKeySequence(Qt::Key_F1)},
         {},
         "this help."},
        // Ctrl with the plus key, shifted or not, and the keypad's.
        {Window,
         ZoomIn,
         "zoomInAction",
         N_("Zoom in"),
         {QStringLiteral("Ctrl+Plus"), QStringLiteral("Ctrl+=")},
         {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
         {},
         N_("zoom in: the whole window 1.25, 1.5, 2, 2.5 or 3 times the desktop's own scale, as "
            "far as the screen holds it.")},
        {Window,
         ZoomOut,
         "zoomOutAction",
         N_("Zoom out"),
         {QStringLiteral("Ctrl+Minus")},
         {QKeySequence(Qt::CTRL | Qt::Key_Minus)},
         {},
         N_("zoom out, a step back towards the desktop's own scale.")},
        {Window,
         ZoomReset,
         "zoomResetAction",
         N_("Actual size"),
         {QStringLiteral("Ctrl+0")},
         {QKeySequence(Qt::CTRL | Qt::Key_0)},
         {},
         N_("the desktop's own scale again. The zoom is kept for the next game in "
            "~/.config/tessaly/tessaly.conf, never in the saved game.")},
        {Window,
         None,
         nullptr,
         nullptr,
         {QStringLiteral("Alt+T"), QStringLiteral("Alt+N"), QStringLiteral("Alt+W"),
          QStringLiteral("Alt+H")},
         {QKeySequence(Qt::ALT | Qt::Key_T), QKeySequence(Qt::ALT | Qt::Key_N),
          QKeySequence(Qt::ALT | Qt::Key_W), QKeySequence(Qt::ALT | Qt::Key_H)},
         {},
         "the Type, Number, Width or Height list."},
        {Window,
         None,
         nullptr,
         nullptr,
         {QStringLiteral("Alt+S"), QStringLiteral("Alt+E")},
         {QKeySequence(Qt::ALT | Qt::Key_S), QKeySequence(Qt::ALT | Qt::Key_E)},
         {},
         "START, END."},
        {Window,
         None,
         nullptr,
         nullptr,
         {QStringLiteral("Tab"), QStringLiteral("Shift+Tab")},
         {QKeySequence(Qt::Key_Tab), QKeySequence(Qt::SHIFT | Qt::Key_Backtab)},
         {},
         "move the focus through the controls and the board."},
    };
    return kKeys;
}

QString KeysTable(KeyPlace place) {
    QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"3\">\n");
    for (const KeyAction& key : KeyActions()) {
        if (key.Place != place) continue;
        QStringList names;
        for (QString name : key.Keys)
            names.append(
                QStringLiteral("<b>%1</b>").arg(name.replace(u' ', QStringLiteral("&nbsp;"))));
        html += QStringLiteral("<tr><td valign=\"top\">%1</td><td>%2</td></tr>\n")
                    .arg(names.join(QStringLiteral(", ")), ToQString(Gettext(key.Does)));
    }
    return html + QStringLiteral("</table>\n");
}

std::optional<BoardKey> BoardKeyOf(int key, Qt::KeyboardModifiers modifiers) {
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return std::nullopt;
    // Shift and the keypad change nothing: the arrows of the keypad move the cursor too.
    for (const KeyAction& line : KeyActions()) {
        if (line.Place != KeyPlace::Board) continue;
        for (qsizetype i = 0; i < line.Shortcuts.size() && i < line.OnTheBoard.size(); ++i) {
            if (line.Shortcuts[i][0].key() == key) return line.OnTheBoard[i];
        }
    }
    return std::nullopt;
}

WindowAction ReaderFirstActionOf(const QKeySequence& pressed) {
    for (const KeyAction& line : KeyActions()) {
        if (line.ReaderFirst && line.Shortcuts.contains(pressed)) return line.Action;
    }
    return WindowAction::None;
}

}  // namespace tessaly
