#pragma once

#include <QAccessible>
#include <QPointer>
#include <QWidget>
#include <optional>
#include <string>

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
// cell. After each operation Announce() sends an event for everything that changed, and says
// what the operation did through `speech`, so that a screen reader follows the game.
class BoardAccessibility {
  public:
    // Makes `board` (which shows `play`) an accessible table; the first call also installs the
    // factory that builds such tables.
    BoardAccessibility(QWidget* board, const Play& play);

    void Announce(Operation operation = Operation::Other);
    // Where the words of each operation are said; none says nothing.
    void SpeakThrough(Speech* speech) { speech_ = speech; }

  private:
    QWidget* board_;
    const Play& play_;
    Heard announced_;  // the game as screen readers last heard of it
    Speech* speech_ = nullptr;
    bool listening_ = true;  // whether assistive technology heard the last change
    std::string description_;
    std::optional<Cell> focus_;
};

}  // namespace tessaly
