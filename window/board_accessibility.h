#pragma once

#include <QAccessible>
#include <QPointer>
#include <QWidget>
#include <optional>
#include <string>

#include "game/board_state.h"
#include "play/play.h"

namespace tessaly {

// The board as assistive technology sees it (AT-SPI on Linux): a table named "Board" of 14 rows
// and 14 columns whose cells are named for what stands on them ("tile 7", "clue -16", "empty").
// The board's description tells the held tile, the rating or the deal; the cell under a visible
// keyboard cursor is the table's focused cell. After each operation Announce() sends an event
// for everything that changed, so that a screen reader follows the game.
class BoardAccessibility {
  public:
    // Makes `board` (which shows `play`) an accessible table; the first call also installs the
    // factory that builds such tables.
    BoardAccessibility(QWidget* board, const Play& play);

    void Announce();

  private:
    QWidget* board_;
    const Play& play_;
    BoardState announced_;   // the board as screen readers last heard of it
    bool listening_ = true;  // whether assistive technology heard the last change
    std::string description_;
    std::optional<Cell> focus_;
};

}  // namespace tessaly
