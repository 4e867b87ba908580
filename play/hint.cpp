#include "play/hint.h"

#include <optional>

#include "game/solver.h"
#include "play/play.h"

namespace tessaly {
namespace {

// The arrangement to follow from this board. The one the last hint followed is offered again:
// while it still fits, hints go on the same way, and so come to an end.
const Arrangement* Follow(const BoardState& board, std::optional<Arrangement>& followed) {
    const Solution solution = Solve(board, followed);
    if (!solution.HasArrangement()) return nullptr;
    followed = solution.Cells;
    return &*followed;
}

// What became of a held tile before a hint or a solve.
struct PutDown {
    Change change = Change::None;
    bool parked = false;  // its own cell was taken, and it went down on the floor nearest to it
};

// A held tile goes back where it was lifted from, as undo puts it; when a deal made while it was
// held has taken that cell, onto the free floor nearest to it, where the cursor goes.
PutDown PutDownHeldTile(Game& game, BoardCursor& cursor) {
    if (!game.State().Held) return {};
    const Cell from = game.State().HeldFrom;
    if (const Change back = game.PutBack(); back != Change::None) return {back, false};
    const std::optional<Cell> floor = NearestFreeFloor(game.State(), from);
    if (!floor || game.Drop(floor->X, floor->Y) == Change::None) return {};
    cursor.GoTo(*floor);
    return {Change::Cells, true};
}

}  // namespace

Report Hint(Play& p) {
    Game& game = p.game_;
    GameBefore before = p.Now();
    const PutDown first = PutDownHeldTile(game, p.cursor_);
    Change change = first.change;
    // A tile that had nowhere to go stays in hand, and one put down elsewhere is this hint.
    if (!game.State().Held && !first.parked && game.State().Result == Rating::None) {
        const Arrangement* a = Follow(game.State(), p.arrangement_);
        if (const std::optional<HintStep> step =
                a ? NextHintStep(game.State(), *a) : std::nullopt) {
            // A lift and a drop, which the game records as one step.
            game.Lift(step->From.X, step->From.Y);
            change = game.Drop(step->To.X, step->To.Y);
            // The cursor shows on the cell the tile was moved to.
            p.cursor_.GoTo(step->To);
        }
    }
    return p.Done(Operation::Hint, change, std::move(before));
}

bool CanSolve(const Play& p) {
    return p.Board().Result == Rating::None;
}

Report SolveBoard(Play& p) {
    Game& game = p.game_;
    if (!CanSolve(p)) {
        Report nothing;
        nothing.Did = Operation::Solve;
        return nothing;
    }
    GameBefore before = p.Now();
    Change change = PutDownHeldTile(game, p.cursor_).change;
    if (!game.State().Held) {
        const Arrangement* a = Follow(game.State(), p.arrangement_);
        if (const Change arranged = a ? game.Arrange(*a) : Change::None; arranged != Change::None)
            change = arranged;
    }
    return p.Done(Operation::Solve, change, std::move(before));
}

}  // namespace tessaly
