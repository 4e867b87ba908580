#pragma once

#include <QKeySequence>
#include <QList>
#include <QStringList>
#include <span>

namespace tessaly {

// What the window does for a key; None where the key works where it lands (on the board, in a
// label's or a button's access key, in Qt's focus chain).
enum class WindowAction { None, Start, End, Undo, Redo, Hint, Solve, Help };

// Where a key works: on the board while it has the focus, or anywhere in the window.
enum class KeyPlace { Board, Window };

// One line of the game's keys: the keys as the player reads them, what they do, and, for a
// window action, the QAction that the main window makes of it.
struct KeyAction {
    KeyPlace Place;
    WindowAction Action;
    const char* Name;               // the QAction's object name; null where there is none
    const char* Text;               // the QAction's text
    QStringList Keys;               // as the help, the manual page and the README name them
    QList<QKeySequence> Shortcuts;  // the keys themselves
    const char* Does;               // what they do, as the help says it (HTML)
    // The keys reach the window as keys, not as shortcuts, which act before a screen reader
    // is offered the key: Orca's own commands on them (keypad Enter, its modifier with Enter)
    // win, and the window acts only on a key that no reader claimed.
    bool ReaderFirst = false;
};

// Every key of the game, in the help's order: the board's, then the window's.
std::span<const KeyAction> KeyActions();

// The help's tables of the keys of one place, built from KeyActions().
QString KeysTable(KeyPlace place);

}  // namespace tessaly
