#pragma once

#include <optional>

#include "game/board_state.h"
#include "game/history.h"
#include "game/moves.h"
#include "game/settings.h"
#include "game/solver.h"
#include "platform/random.h"

namespace tessaly {

// A game as it is played: the board, the list positions, and the steps that can be undone. A
// step is a deal or a completed move that changed the board; a tile set is no step, and undo
// keeps the tile set in use.
class Game {
  public:
    Game() = default;
    // A game that stands exactly as given, a held tile and all, with no history.
    Game(const BoardState& board, const Settings& lists) : state_(board), lists_(lists) {}

    // The board and the lists as they stand; only the operations below change them, and they keep
    // the history in step.
    const BoardState& State() const { return state_; }
    const Settings& Lists() const { return lists_; }

    // The first deal of a run, from these lists; the history starts empty.
    void Start(const Settings& lists, RandomSource& random);
    // A saved game: the board (its bounds already set) and its lists; the history starts empty.
    Change Restore(const BoardState& board, const Settings& lists);

    // A new puzzle from the current lists.
    Change Deal(RandomSource& random);
    // A new puzzle after a choice in the numbers, width or height list.
    Change DealWith(const Settings& lists, RandomSource& random);
    // A new puzzle only when the board is solved (a double click).
    Change DealIfSolved(RandomSource& random);
    void ChooseTileSet(int16_t position);

    Change Lift(int x, int y);
    Change Drop(int x, int y);
    // The held tile down where putting it back puts it (PutBackCell): its own cell while that is
    // free, else the free Floor nearest to it.
    Change PutBack();
    // Every tile put where the arrangement has it (ApplyArrangement), as one step. Refused while
    // a tile is held and when the board cannot take the arrangement.
    Change Arrange(const Arrangement& a);

    // While a tile is held, both only put it back (PutBack), and do nothing else.
    Change Undo();
    Change Redo();
    size_t UndoSteps() const { return history_.UndoSteps(); }
    size_t RedoSteps() const { return history_.RedoSteps(); }

  private:
    Snapshot Now() const;
    void Apply(const Snapshot& s);
    void RecordDeal();
    void KeepCarriedTile();

    BoardState state_;
    Settings lists_;
    History history_;
    // The game as it stood before the held tile was lifted (or, after a deal, the new board with
    // the tile put back): a drop that leaves the board different from this is a step.
    std::optional<Snapshot> beforeLift_;
};

}  // namespace tessaly
