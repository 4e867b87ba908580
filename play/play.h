#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "game/game.h"
#include "platform/random.h"
#include "play/board_input.h"
#include "play/board_keys.h"
#include "play/report.h"
#include "view/draw_state.h"

namespace tessaly {

// A game in play: the game with its history, the pointer's drag, the keyboard cursor and the
// arrangement the hints follow. It draws nothing and needs no display: each operation below
// changes it and returns what it did (a Report), which the window shows; tests play whole games
// without a window.
class Play {
  public:
    explicit Play(RandomSource& random) : random_(random) {}
    // A play of a game that stands exactly as given, a held tile and all, with no history: a
    // board no operation reaches (a test's).
    Play(RandomSource& random, const BoardState& board, const Settings& lists)
        : game_(board, lists), random_(random) {}

    const BoardState& Board() const { return game_.State(); }
    const Settings& Lists() const { return game_.Lists(); }
    size_t UndoSteps() const { return game_.UndoSteps(); }
    size_t RedoSteps() const { return game_.RedoSteps(); }
    const PointerDrag& Drag() const { return drag_; }
    const BoardCursor& Cursor() const { return cursor_; }
    // What the board's picture is to show: the board, the cursor's ring while the cursor is
    // visible, and the held tile where the pointer or the keys put it.
    Wanted Picture() const;

  private:
    friend Report Begin(Play&, const Settings&);
    friend Report Resume(Play&, const BoardState&, const Settings&);
    friend Report RepaintBoard(Play&);
    friend Report Deal(Play&);
    friend Report DealWith(Play&, const Settings&);
    friend Report ChooseTileSet(Play&, int16_t);
    friend Report Undo(Play&);
    friend Report Redo(Play&);
    friend Report PutBackHeldTile(Play&);
    friend Report BoardPress(Play&, double, double);
    friend Report BoardMove(Play&, double, double);
    friend Report BoardRelease(Play&, double, double);
    friend Report BoardDoubleClick(Play&);
    friend Report BoardKeyPress(Play&, BoardKey);
    friend Report BoardFocus(Play&, bool);
    friend Report Hint(Play&);
    friend Report SolveBoard(Play&);

    // The game as it stands, for the report of the operation about to change it.
    GameBefore Now() const { return {game_.State(), game_.Lists()}; }
    // The report of an operation of the game that did `change` to the game that was `before`: a
    // change of the board hides the held tile, which the pointer shows again at its next move,
    // unless the keys carry it.
    Report Done(Operation operation, Change change, GameBefore before);

    Game game_;
    RandomSource& random_;
    PointerDrag drag_;
    BoardCursor cursor_;
    // The arrangement the last hint or solve followed, offered to the next one.
    std::optional<Arrangement> arrangement_;
};

// Each returns what it did, which the window shows.
Report Begin(Play& p, const Settings& lists);  // the first deal of a run
// A saved game, its board's bounds already set.
Report Resume(Play& p, const BoardState& board, const Settings& lists);
// The picture was lost (a new screen density): all of it is drawn again, and the held tile, as
// after every change of the board, shows again at the pointer's next move.
Report RepaintBoard(Play& p);
Report Deal(Play& p);                             // START, Enter
Report DealWith(Play& p, const Settings& lists);  // a numbers, width or height
Report ChooseTileSet(Play& p, int16_t position);  // a choice in the tile-set list
Report Undo(Play& p);
Report Redo(Play& p);
// Before the game is saved: a held tile goes back to the cell it came from, or, when that was
// taken under it, to the free Floor nearest to it.
Report PutBackHeldTile(Play& p);

}  // namespace tessaly
