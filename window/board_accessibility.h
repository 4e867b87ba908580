#pragma once

#include <QAccessible>
#include <QPointer>
#include <QWidget>
#include <optional>

#include "game/board_state.h"
#include "play/narration.h"
#include "play/play.h"

namespace tessaly {

class Speech;

// The board as assistive technology sees it (AT-SPI on Linux): a table named "Board" of 14 rows
// and 14 columns whose cells are named for what stands on them and where ("tile 7, row 3,
// column 2", "clue -16, row 1", "empty, row 1, column 1", "floor"), each describing how its
// lines stand ("row 3: 4 to go, column 2 adds up"). The board's description tells the held
// tile, the rating or the deal; the cell under a visible keyboard cursor is the table's focused
// cell. Told what each operation did (its report), it sends an event for everything that changed
// and says what the operation did through `speech`, so that a screen reader follows the game.
class BoardAccessibility {
  public:
    // Makes `board` (which shows `play`) an accessible table; the first call also installs the
    // factory that builds such tables.
    BoardAccessibility(QWidget* board, const Play& play);

    // Only an operation that did something a listener hears costs anything here: a drag motion or
    // a step of the cursor compares no boards and builds no words.
    void Announce(const Report& report);
    // Where the words of each operation are said; none says nothing.
    void SpeakThrough(Speech* speech) { speech_ = speech; }

  private:
    QWidget* board_;
    const Play& play_;
    Speech* speech_ = nullptr;
    std::optional<Cell> focus_;  // the cell screen readers were last told has the focus
};

// The widget the board stands in, alone and of its size: to assistive technology a spreadsheet
// document around the board's table. Orca, with its default settings, reads a table's whole new
// row on every Up or Down, except in a spreadsheet, where it reads the cell alone (and Orca+F11
// switches it to whole rows). The board's table tells it so before each move of its focus.
class BoardSheet final : public QWidget {
  public:
    explicit BoardSheet(QWidget* parent);

    // Tells the screen readers listening that this is a spreadsheet, which Qt's own description
    // of it cannot say (it says "document"): sent before each focus move within, so that a reader
    // that started later, or forgot it, knows it by the cell it lands on.
    void SayItIsASpreadsheet() const;
};

}  // namespace tessaly
