// The tiles a game holds, followed from one operation to the next beside the steps of its
// history: whether each operation kept them (KeepsTiles), and whether each undo and redo brought
// back the number the game held at the step it returns to. Standard C++ only, so that the fuzz
// targets follow play with it as the tests do.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "game/board_invariants.h"
#include "game/game.h"
#include "game/moves.h"

namespace tessaly::test {

enum class TileOperation : uint8_t {
    Move,  // anything that may lift, drop or put back, or change nothing
    Deal,  // a new puzzle, dealt for certain
    Undo,
    Redo,
};

// The board of a game, or of a play of one.
template <typename Played>
const BoardState& BoardOfGame(const Played& game) {
    if constexpr (requires { game.Board(); }) {
        return game.Board();
    } else {
        return game.State();
    }
}

class TileLedger {
  public:
    // A game just started or restored (a Game or a Play): nothing in its history yet.
    template <typename Played>
    explicit TileLedger(const Played& game) : resting_(AtRest(BoardOfGame(game))) {}

    // Runs the operation on the game; whether the tiles the game holds are as they should be.
    template <typename Played, typename Operation>
    bool Follow(const Played& game, TileOperation kind, Operation&& operation) {
        const BoardState before = BoardOfGame(game);
        const size_t undo = game.UndoSteps();
        const size_t redo = game.RedoSteps();
        operation();
        return After(game, kind, before, undo, redo);
    }

    // Whether each undo and redo is still checked: not once the history has dropped a step
    // unseen at its cap.
    bool FollowsTheHistory() const { return exact_; }

  private:
    // The tiles of the game with the one in hand put back: what a step keeps.
    static int AtRest(const BoardState& s) {
        BoardState rest = s;
        PutBack(rest);
        return TilesHeld(rest);
    }

    template <typename Played>
    bool After(const Played& game, TileOperation kind, const BoardState& before, size_t undo,
               size_t redo) {
        const BoardState& now = BoardOfGame(game);
        bool kept = true;
        // With a tile in hand, undo and redo only put it back: a move like any other.
        const bool alongTheHistory =
            (kind == TileOperation::Undo || kind == TileOperation::Redo) && !before.Held;
        if (alongTheHistory) {
            std::vector<std::optional<int>>& from = kind == TileOperation::Undo ? undo_ : redo_;
            std::vector<std::optional<int>>& to = kind == TileOperation::Undo ? redo_ : undo_;
            const size_t left = kind == TileOperation::Undo ? game.UndoSteps() : game.RedoSteps();
            const size_t had = kind == TileOperation::Undo ? undo : redo;
            if (!exact_) {
                kept = true;
            } else if (left + 1 != had) {
                kept = now == before;  // nothing to undo or redo: nothing happens
            } else if (from.empty()) {
                kept = false;  // a step the history has and this ledger never saw made
            } else {
                const std::optional<int> expected = from.back();
                from.pop_back();
                to.push_back(TilesHeld(before));
                kept = !expected || TilesHeld(now) == *expected;
            }
        } else {
            kept = KeepsTiles(before, now, kind == TileOperation::Deal);
            if (game.UndoSteps() > undo && game.RedoSteps() == 0) {
                // The first step starts from the game at rest; a second one in the same
                // operation (a tile put down, then a solve) from a board not seen here.
                for (size_t i = undo; i < game.UndoSteps(); ++i)
                    undo_.push_back(i == undo ? std::optional<int>(resting_) : std::nullopt);
                redo_.clear();
            }
        }
        if (!now.Held || kind == TileOperation::Deal) resting_ = AtRest(now);
        if (game.UndoSteps() >= kHistorySteps) exact_ = false;
        return kept &&
               (!exact_ || (undo_.size() == game.UndoSteps() && redo_.size() == game.RedoSteps()));
    }

    // The tiles of the game at rest: as it stood before the tile in hand was lifted, or with the
    // tile carried through a deal put back on the new board.
    int resting_;
    std::vector<std::optional<int>> undo_;  // the tiles at each step undo returns to, last on top
    std::vector<std::optional<int>> redo_;
    bool exact_ = true;
};

}  // namespace tessaly::test
