#include "window/key_actions.h"

#include <vector>

#include "platform/qt/text.h"
#include "platform/translation.h"

namespace tessaly {

namespace {

// A key's name as the table holds it, in English; KeyName shows it in the player's language.
// Alt with T, N, W, H, S or E names the same keys in every language, and is not translated.
QString Key(const char* english) {
    return QString::fromUtf8(english);
}

QString KeyName(const QString& english) {
    return ToQString(Pgettext("key", english.toUtf8().constData()));
}

}  // namespace

std::span<const KeyAction> KeyActions() {
    using enum KeyPlace;
    using enum WindowAction;
    static const std::vector<KeyAction> kKeys = {
        {Board,
         None,
         nullptr,
         nullptr,
         // TRANSLATORS: the names of keys, in the help and the tooltips: write them as your
         // players' keyboards label them ("Strg+Z", "Bild auf" in German).
         {Key(NC_("key", "Arrow keys"))},
         {QKeySequence(Qt::Key_Left), QKeySequence(Qt::Key_Right), QKeySequence(Qt::Key_Up),
          QKeySequence(Qt::Key_Down)},
         {BoardKey::Left, BoardKey::Right, BoardKey::Up, BoardKey::Down},
         // TRANSLATORS: what the keys do, in the help's tables of keys, after the keys' names.
         N_("show the cursor (first on the top-left cell of the play area) and move it one cell.")},
        {Board,
         None,
         nullptr,
         nullptr,
         {Key(NC_("key", "Home")), Key(NC_("key", "End"))},
         {QKeySequence(Qt::Key_Home), QKeySequence(Qt::Key_End)},
         {BoardKey::RowStart, BoardKey::RowEnd},
         N_("first, last column of the row.")},
        {Board,
         None,
         nullptr,
         nullptr,
         {Key(NC_("key", "Page Up")), Key(NC_("key", "Page Down"))},
         {QKeySequence(Qt::Key_PageUp), QKeySequence(Qt::Key_PageDown)},
         {BoardKey::ColumnTop, BoardKey::ColumnBottom},
         N_("first, last row of the column.")},
        {Board,
         None,
         nullptr,
         nullptr,
         {Key(NC_("key", "Space"))},
         {QKeySequence(Qt::Key_Space)},
         {BoardKey::Space},
         N_("lifts the tile under the cursor, or drops the held tile on the cursor's cell when "
            "that "
            "is a free floor or play-area cell (elsewhere it stays held).")},
        // Keys that every keyboard has under every layout, and that neither layout of Orca's
        // takes without its modifier.
        {Board,
         None,
         nullptr,
         nullptr,
         {Key(NC_("key", "F2")), Key(NC_("key", "Shift+F2"))},
         {QKeySequence(Qt::Key_F2), QKeySequence(Qt::SHIFT | Qt::Key_F2)},
         {BoardKey::NextTile, BoardKey::PreviousTile},
         N_("the next, the previous tile outside the play area, row by row from the cursor, "
            "round from the last to the first.")},
        {Board,
         None,
         nullptr,
         nullptr,
         {Key(NC_("key", "F3"))},
         {QKeySequence(Qt::Key_F3)},
         {BoardKey::FirstEmpty},
         N_("the play area's first empty cell, row by row.")},
        {Board,
         None,
         nullptr,
         nullptr,
         {Key(NC_("key", "F4"))},
         {QKeySequence(Qt::Key_F4)},
         {BoardKey::Tell},
         N_("says which tile is held and how many tiles are still outside the play area.")},
        // Enter on the keypad as well as the main keyboard; while a screen reader runs, keypad
        // Enter is the reader's (MainWindow::keyPressEvent).
        {Window,
         Start,
         "startAction",
         NC_("action", "START"),
         {Key(NC_("key", "Enter"))},
         {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)},
         {},
         N_("START: a new puzzle (on a focused button, that button)."),
         true},
        {Window,
         End,
         "endAction",
         NC_("action", "END"),
         {Key(NC_("key", "Escape"))},
         {QKeySequence(Qt::Key_Escape)},
         {},
         N_("END: puts a held tile back, saves and closes the game (while a list is dropped open, "
            "Escape only closes the list).")},
        {Window,
         Undo,
         "undoAction",
         NC_("action", "Undo"),
         {Key(NC_("key", "Ctrl+Z"))},
         {QKeySequence(Qt::CTRL | Qt::Key_Z)},
         {},
         N_("undo. Every deal and every move can be undone.")},
        {Window,
         Redo,
         "redoAction",
         NC_("action", "Redo"),
         {Key(NC_("key", "Ctrl+Shift+Z")), Key(NC_("key", "Ctrl+Y"))},
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
         {},
         N_("redo.")},
        {Window,
         Hint,
         "hintAction",
         NC_("action", "Hint"),
         {Key(NC_("key", "Ctrl+H"))},
         {QKeySequence(Qt::CTRL | Qt::Key_H)},
         {},
         N_("a hint: one tile moved towards a solution that keeps as many of the placed tiles as "
            "any can, a wrong one taken out first; the cursor goes to it. A tile in hand is put "
            "back "
            "first.")},
        {Window,
         Solve,
         "solveAction",
         NC_("action", "Solve…"),
         {Key(NC_("key", "Ctrl+Shift+H"))},
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H)},
         {},
         N_("solve: asks first (Enter yes, Escape no), then puts every tile where such a solution "
            "has it at once, rated as ever.")},
        {Window,
         Help,
         "helpAction",
         NC_("action", "Help"),
         {Key(NC_("key", "F1"))},
         {QKeySequence(Qt::Key_F1)},
         {},
         N_("this help.")},
        // Ctrl with the plus key, shifted or not, and the keypad's.
        {Window,
         ZoomIn,
         "zoomInAction",
         NC_("action", "Zoom in"),
         {Key(NC_("key", "Ctrl+Plus")), Key(NC_("key", "Ctrl+="))},
         {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
         {},
         N_("zoom in: the whole window 1.25, 1.5, 2, 2.5 or 3 times the desktop's own scale, as "
            "far as the screen holds it.")},
        {Window,
         ZoomOut,
         "zoomOutAction",
         NC_("action", "Zoom out"),
         {Key(NC_("key", "Ctrl+Minus"))},
         {QKeySequence(Qt::CTRL | Qt::Key_Minus)},
         {},
         N_("zoom out, a step back towards the desktop's own scale.")},
        {Window,
         ZoomReset,
         "zoomResetAction",
         NC_("action", "Actual size"),
         {Key(NC_("key", "Ctrl+0"))},
         {QKeySequence(Qt::CTRL | Qt::Key_0)},
         {},
         N_("the desktop's own scale again. The zoom is kept for the next game in "
            "~/.config/tessaly/tessaly.conf, never in the saved game.")},
        {Window,
         Contrast,
         "contrastAction",
         NC_("action", "High-contrast numbers"),
         {Key(NC_("key", "Ctrl+Shift+C"))},
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)},
         {},
         N_("high-contrast numbers, on or off: darker red and blue tallies, a + before a tally "
            "above zero and a bolder ring round the cursor's cell. Kept beside the zoom.")},
        // The Menu key's own name on most keyboards; Shift+F10 where there is none.
        {Window,
         Menu,
         "menuAction",
         NC_("action", "Menu"),
         {Key(NC_("key", "Menu")), Key(NC_("key", "Shift+F10"))},
         {QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)},
         {},
         N_("the game's menu, as a right click beside the board opens it: undo, redo, hint, "
            "solve, the zoom, high-contrast numbers, help and about.")},
        {Window,
         None,
         nullptr,
         nullptr,
         {Key("Alt+T"), Key("Alt+N"), Key("Alt+W"), Key("Alt+H")},
         {QKeySequence(Qt::ALT | Qt::Key_T), QKeySequence(Qt::ALT | Qt::Key_N),
          QKeySequence(Qt::ALT | Qt::Key_W), QKeySequence(Qt::ALT | Qt::Key_H)},
         {},
         N_("the Type, Number, Width or Height list.")},
        {Window,
         None,
         nullptr,
         nullptr,
         {Key("Alt+S"), Key("Alt+E")},
         {QKeySequence(Qt::ALT | Qt::Key_S), QKeySequence(Qt::ALT | Qt::Key_E)},
         {},
         N_("START, END.")},
        {Window,
         None,
         nullptr,
         nullptr,
         {Key(NC_("key", "Tab")), Key(NC_("key", "Shift+Tab"))},
         {QKeySequence(Qt::Key_Tab), QKeySequence(Qt::SHIFT | Qt::Key_Backtab)},
         {},
         N_("move the focus through the controls and the board.")},
    };
    return kKeys;
}

QString KeyNames(const KeyAction& key) {
    QStringList names;
    for (const QString& name : key.Keys)
        names.append(KeyName(name));
    // TRANSLATORS: between two keys that do the same ("Ctrl+Shift+Z, Ctrl+Y").
    return names.join(ToQString(C_("key", ", ")));
}

QString ActionText(const KeyAction& key) {
    return key.Text ? ToQString(Pgettext("action", key.Text)) : QString();
}

QString KeysTable(KeyPlace place) {
    QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"3\">\n");
    for (const KeyAction& key : KeyActions()) {
        if (key.Place != place) continue;
        QStringList names;
        for (const QString& name : key.Keys)
            names.append(
                QStringLiteral("<b>%1</b>")
                    .arg(KeyName(name).toHtmlEscaped().replace(u' ', QStringLiteral("&nbsp;"))));
        html += QStringLiteral("<tr><td valign=\"top\">%1</td><td>%2</td></tr>\n")
                    .arg(names.join(ToQString(C_("key", ", "))), ToQString(Gettext(key.Does)));
    }
    return html + QStringLiteral("</table>\n");
}

std::optional<BoardKey> BoardKeyOf(int key, Qt::KeyboardModifiers modifiers) {
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return std::nullopt;
    // A key named with Shift wants it; any other takes Shift and the keypad as nothing (the arrows
    // of the keypad move the cursor too), unless Shift makes it another line's key.
    const bool shift = modifiers & Qt::ShiftModifier;
    std::optional<BoardKey> withoutShift;
    for (const KeyAction& line : KeyActions()) {
        if (line.Place != KeyPlace::Board) continue;
        for (qsizetype i = 0; i < line.Shortcuts.size() && i < line.OnTheBoard.size(); ++i) {
            const QKeyCombination combination = line.Shortcuts[i][0];
            if (combination.key() != key) continue;
            const bool wantsShift = combination.keyboardModifiers() & Qt::ShiftModifier;
            if (wantsShift == shift) return line.OnTheBoard[i];
            if (!wantsShift && !withoutShift) withoutShift = line.OnTheBoard[i];
        }
    }
    return withoutShift;
}

WindowAction ReaderFirstActionOf(const QKeySequence& pressed) {
    for (const KeyAction& line : KeyActions()) {
        if (line.ReaderFirst && line.Shortcuts.contains(pressed)) return line.Action;
    }
    return WindowAction::None;
}

}  // namespace tessaly
