#pragma once

#include <optional>
#include <string>

#include "game/board_state.h"
#include "game/settings.h"
#include "play/report.h"

namespace tessaly {

// Where cell (x, y) lies, counted as the play area counts its rows and columns: "row 3, column 2"
// inside it, "row 3" or "column 2" for a clue or a tally (the line it belongs to), and past its
// edges the row or column it shares with it, or how far off it lies: "3 rows below the play
// area, column 2", "row 1, 2 columns left of the play area", "3 rows above, 2 columns right of
// the play area".
std::string CellPlace(const BoardState& s, int x, int y);

// How row `row` (or column) of the play area stands, counted from 1: "row 3 adds up" at a
// tally of 0, "row 3: 4 to go" below it, "row 3: 2 too many" above.
std::string RowWords(const BoardState& s, int row);
std::string ColumnWords(const BoardState& s, int column);

// What is held and how many tiles lie outside the play area: "holding tile 7, 4 tiles outside
// the play area", "no tile held, 1 tile outside the play area".
std::string TellWords(const BoardState& s);

// Two things said of one cell or one move, one after the other, in the player's language: "tile
// 7" and "row 3, column 2" give "tile 7, row 3, column 2". Either may be empty.
std::string SaidTogether(const std::string& first, const std::string& second);

// Every text here is in the player's language (platform/translation.h).
// What a screen reader is told of what an operation did (its report), which left the game at
// `after` and `lists`, once, in plain words ("holding tile 7", "tile 7 on row 3, column 2, row 3
// adds up, column 2: 4 to go", "new puzzle, 3 by 3, numbers 1-9", "undone: tile 7 off row 3,
// column 2", "hint: tile 7 on row 3, column 2", "solved, Perfect!!"); `cursor` is the keyboard
// cursor's cell for a refused drop. Empty when nothing is to be said: an operation that left the
// board as it was says nothing, but for a drop that Space was refused.
std::string Narrate(const Report& report, const BoardState& after, const Settings& lists,
                    std::optional<Cell> cursor);

}  // namespace tessaly
