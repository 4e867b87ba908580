#pragma once

#include <QKeySequence>
#include <QList>
#include <QStringList>
#include <optional>
#include <span>

#include "play/board_keys.h"

namespace tessaly {

// What the window does for a key; None where the key works where it lands (on the board, in a
// label's or a button's access key, in Qt's focus chain).
enum class WindowAction {
    None,
    Start,
    End,
    Undo,
    Redo,
    Hint,
    Solve,
    Help,
    ZoomIn,
    ZoomOut,
    ZoomReset,
    Contrast,
    Menu
};

// Where a key works: on the board while it has the focus, or anywhere in the window.
enum class KeyPlace { Board, Window };

// One line of the game's keys: the keys as the player reads them, what they do, and, for a
// window action, the QAction that the main window makes of it; for the board, what the board
// does with each.
// Its words are English, each marked for the catalogue where it is written (Text with the context
// "action", each of Keys with "key", Does plain: platform/translation.h); ActionText, KeyNames
// and KeysTable show them in the player's language.
struct KeyAction {
    KeyPlace Place;
    WindowAction Action;
    const char* Name;               // the QAction's object name; null where there is none
    const char* Text;               // the QAction's text, NC_("action", ...)
    QStringList Keys;               // as the manual page and the README name them, NC_("key", ...)
    QList<QKeySequence> Shortcuts;  // the keys themselves
    QList<BoardKey> OnTheBoard;     // on the board: what each of Shortcuts is to it, in order
    const char* Does;               // what they do, as the help says it (HTML), N_(...)
    // The keys reach the window as keys, not as shortcuts, which act before a screen reader
    // is offered the key: Orca's own commands on them (keypad Enter, its modifier with Enter)
    // win, and the window acts only on a key that no reader claimed.
    bool ReaderFirst = false;
};

// Every key of the game, in the help's order: the board's, then the window's.
std::span<const KeyAction> KeyActions();

// A line's QAction text, and its keys as the help and the tooltips name them ("Ctrl+Shift+Z,
// Ctrl+Y"), in the player's language.
QString ActionText(const KeyAction& key);
QString KeyNames(const KeyAction& key);

// The help's tables of the keys of one place, built from KeyActions().
QString KeysTable(KeyPlace place);

// What a key pressed on the board is to it, from the board's lines of KeyActions(): none for a
// key the board leaves to the window, which is any with Ctrl, Alt or Meta (the shortcuts').
std::optional<BoardKey> BoardKeyOf(int key, Qt::KeyboardModifiers modifiers);

// The window's action for a key that no control took, from the lines whose keys a screen reader
// is offered first (ReaderFirst); None for any other key.
WindowAction ReaderFirstActionOf(const QKeySequence& pressed);

}  // namespace tessaly
