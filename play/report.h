#pragma once

#include <bitset>
#include <cstdint>
#include <optional>

#include "game/board_state.h"
#include "game/moves.h"
#include "game/settings.h"
#include "platform/dimensions.h"

namespace tessaly {

// What the player did, as far as the words said for it depend on it.
enum class Operation : uint8_t {
    Other,     // the pointer, the focus, a repaint: the words follow from the board alone
    Space,     // Space on the board, once the cursor showed: a lift, a drop, or a drop refused
    Deal,      // START, Enter
    ListDeal,  // a choice in the numbers, width or height list
    TileSet,   // a choice in the tile-set list
    Undo,
    Redo,
    Hint,   // Ctrl+H: one tile moved towards a solution
    Solve,  // Ctrl+Shift+H, answered yes
    // The keys that find a cell or tell what is held, which change no board: their words come
    // from the board and the cursor's cell alone.
    Tell,         // what is held, and how many tiles lie outside the play area
    Here,         // the cell sought is the cursor's own, which no move of the focus says
    NoLooseTile,  // no tile lies outside the play area
    NoEmptyCell,  // the play area has no empty cell
};

// Some of the board's 14 x 14 cells.
class CellSet {
  public:
    void Add(int x, int y) { bits_.set(Index(x, y)); }
    bool Has(int x, int y) const { return bits_.test(Index(x, y)); }
    bool Empty() const { return bits_.none(); }
    // Calls visit(x, y) for each cell of the set, row by row.
    template <typename Visit>
    void ForEach(Visit visit) const {
        if (bits_.none()) return;
        for (size_t i = 0; i < bits_.size(); ++i) {
            if (bits_.test(i))
                visit(static_cast<int>(i % kBoardCells), static_cast<int>(i / kBoardCells));
        }
    }

  private:
    static size_t Index(int x, int y) { return static_cast<size_t>(y * kBoardCells + x); }
    std::bitset<kBoardCells * kBoardCells> bits_;
};

// The game as an operation found it: the board and the lists.
struct GameBefore {
    BoardState Board;
    Settings Lists;
};

// What one operation of play did, once: which operation it was, what it did to the board, and,
// when it did anything to it, the game as it found it and the cells whose kind or number it
// changed; the game after it is the play's own. The window takes it to the board's picture, the
// accessible board and the narration, so that none of them keeps a board of its own to compare.
struct [[nodiscard]] Report {
    Operation Did = Operation::Other;
    Change Board = Change::None;
    std::optional<GameBefore> Before;  // none when the board stands as it was
    CellSet Changed;
    // The picture was lost and is drawn again whole (a new screen density).
    bool Afresh = false;
};

// The report of `operation`, which did `change` to the game that was `before` and is now `after`:
// the cells it changed are found here, once, and only when it changed anything.
Report Reported(Operation operation, Change change, GameBefore before, const BoardState& after);

}  // namespace tessaly
