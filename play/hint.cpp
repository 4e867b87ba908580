#include "play/hint.h"

#include <optional>

#include "game/arrangement_moves.h"
#include "game/moves.h"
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

// A held tile goes down as undo puts it back (PutBackCell): into its own cell, or, when a deal made
// while it was held has taken that cell, onto the free floor nearest to it, where the cursor goes.
PutDown PutDownHeldTile(Game& game, BoardCursor& cursor) {
    const std::optional<Cell> to = PutBackCell(game.State());
    if (!to) return {};
    const bool parked = *to != game.State().HeldFrom;
    const Change change = game.PutBack();
    if (change == Change::None) return {};
    if (parked) cursor.GoTo(*to);
    return {change, parked};
}

// Whether lifting the tile of the cell would solve the board by itself, the tile then in hand.
bool LiftSolves(const BoardState& s, Cell from) {
    BoardState lifted = s;
    return Lift(lifted, from.X, from.Y) != Change::None && lifted.Result != Rating::None;
}

// The play area as it stands, with the tile of the cell taken off it.
Arrangement Without(const BoardState& s, Cell from) {
    Arrangement a;
    for (int y = s.AreaY1; y <= s.AreaY2; ++y) {
        for (int x = s.AreaX1; x <= s.AreaX2; ++x)
            a.Num(x, y) = s.Kind(x, y) == CellKind::Tile ? s.Num(x, y) : int16_t{0};
    }
    a.Num(from.X, from.Y) = 0;
    return a;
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
            if (LiftSolves(game.State(), step->From)) {
                // Lifted, the tile would solve the board in hand and then lie beside it: taken
                // off as an arrangement, it goes out before the check, which tidies it away.
                change = game.Arrange(Without(game.State(), step->From));
                p.cursor_.GoTo(step->From);
            } else {
                // A lift and a drop, which the game records as one step.
                game.Lift(step->From.X, step->From.Y);
                change = game.Drop(step->To.X, step->To.Y);
                // The cursor shows on the cell the tile was moved to.
                p.cursor_.GoTo(step->To);
            }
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
