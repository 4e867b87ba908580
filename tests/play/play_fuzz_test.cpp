#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "game/board_check.h"
#include "game/board_invariants.h"
#include "game/moves.h"
#include "play/hint.h"
#include "play/play.h"
#include "save/saved_game.h"
#include "tests/support/deals.h"
#include "tests/support/recording_surface.h"
#include "tests/support/shown_play.h"
#include "tests/support/tile_ledger.h"

namespace tessaly {
namespace {

// What must hold between any two events, whatever the player does: the board is one play can
// reach, every tally is up to date, and only a board whose tallies are all 0 is rated.
void ExpectInvariants(const BoardState& s) {
    ASSERT_TRUE(MeetsBoardInvariants(s));
    bool allZero = true;
    for (int y = s.AreaY1; y <= s.AreaY2; ++y) {
        // The clue is stored as a negative number and starts the sum: -3 with tiles 1 and 2 gives
        // 0, a line that adds up. Holes are summed as well, so their number has to be 0.
        int total = s.Num(s.AreaX1 - 1, y);
        for (int x = s.AreaX1; x <= s.AreaX2; ++x)
            total += s.Num(x, y);
        ASSERT_EQ(s.Num(s.AreaX2 + 1, y), total) << "row tally " << y;
        allZero = allZero && total == 0;
    }
    for (int x = s.AreaX1; x <= s.AreaX2; ++x) {
        int total = s.Num(x, s.AreaY1 - 1);
        for (int y = s.AreaY1; y <= s.AreaY2; ++y)
            total += s.Num(x, y);
        ASSERT_EQ(s.Num(x, s.AreaY2 + 1), total) << "column tally " << x;
        allZero = allZero && total == 0;
    }
    // Tests one direction only: a rating needs all tallies at 0, but an unrated board with all
    // tallies at 0 passes here.
    if (!allZero) {
        ASSERT_EQ(s.Result, Rating::None);
    }
    if (s.Held) {
        ASSERT_GE(*s.Held, 0);
        ASSERT_LE(*s.Held, 9);
    }
}

TEST(PlayFuzz, ThousandsOfRandomEventsKeepTheBoardSound) {
    test::RecordingSurface surface;
    Random random(4242);
    Play p(random);
    test::ShownPicture picture(surface);
    // Each report shown as the window shows it; whether the operation changed anything.
    const auto show = [&](const Report& report) {
        picture.Show(p, report);
        return report.Board != Change::None;
    };
    show(Begin(p, {0, 0, 0, 0}));  // small areas with zeros solve often
    const BoardState& s = p.Board();
    test::TileLedger ledger(p);
    using test::TileOperation;

    std::mt19937 pick(99);
    const auto coordinate = [&]() -> float {
        switch (pick() % 8) {
            case 0:
                return static_cast<float>(pick() % 2 ? 0 : 448);
            case 1:
                return static_cast<float>(static_cast<int>(pick() % 1200) - 400);
            case 2:
                return (pick() % 2 ? 1 : -1) * 1e30f;
            case 3:
                return std::numeric_limits<float>::quiet_NaN();
            case 4:
                return (pick() % 2 ? 1 : -1) * std::numeric_limits<float>::infinity();
            default:
                return static_cast<float>(pick() % 44801) / 100.0f;
        }
    };
    // Presses must be on the surface to be useful, so most of them are.
    const auto onBoard = [&] { return static_cast<float>(pick() % 4481) / 10.0f; };

    // Tiles carried through a deal that took their cell, and saves made while one was in hand.
    int carriedOntoATakenCell = 0;
    int savesWithATileInHand = 0;
    for (int event = 0; event < 20000; ++event) {
        surface.calls.clear();  // only the board matters here, not what was drawn
        // A new run before the history reaches its cap, where it drops its oldest steps unseen:
        // the ledger follows every step of each run.
        if (!s.Held && p.UndoSteps() + 5 >= kHistorySteps) {
            show(Begin(p, {0, 0, 0, 0}));
            ledger = test::TileLedger(p);
        }
        const unsigned code = pick() % 24;
        const bool listDeal = code == 17 && pick() % 10 == 0;
        TileOperation kind = TileOperation::Move;
        if (listDeal || (code == 16 && s.Result != Rating::None)) kind = TileOperation::Deal;
        if (code == 19) kind = TileOperation::Redo;
        if (code == 20) kind = TileOperation::Undo;
        const bool kept = ledger.Follow(p, kind, [&] {
            switch (code) {
                case 0:
                case 1:
                case 2:
                case 3:
                case 4:
                    show(BoardPress(p, onBoard(), onBoard()));
                    break;
                case 5:
                    show(BoardPress(p, coordinate(), coordinate()));
                    break;
                case 6:
                case 7:
                case 8:
                case 9:
                case 10:
                    show(BoardMove(p, coordinate(), coordinate()));
                    break;
                case 11:
                case 12:
                case 13:
                case 14:
                case 15:
                    show(BoardRelease(p, pick() % 3 ? onBoard() : coordinate(),
                                      pick() % 3 ? onBoard() : coordinate()));
                    break;
                case 16:
                    show(BoardDoubleClick(p));
                    break;
                case 17:
                    if (listDeal) {
                        show(DealWith(p, {p.Lists().TileSet, static_cast<int16_t>(pick() % 14),
                                          static_cast<int16_t>(pick() % 7),
                                          static_cast<int16_t>(pick() % 7)}));
                    }
                    break;
                case 18:
                    show(ChooseTileSet(p, static_cast<int16_t>(pick() % 5)));
                    break;
                case 19:
                    show(Redo(p));
                    break;
                case 20:
                    show(Undo(p));
                    break;
                case 21:
                    show(Hint(p));
                    break;
                case 22:
                    show(SolveBoard(p));
                    break;
                default:
                    // The way the player solves: put each answer number where it belongs.
                    for (int y = s.AreaY1; y <= s.AreaY2 && !s.Held; ++y) {
                        for (int x = s.AreaX1; x <= s.AreaX2; ++x) {
                            if (s.Kind(x, y) != CellKind::Hole) continue;
                            for (int i = 0; i < 196 && !s.Held; ++i) {
                                const int cx = i % 14;
                                const int cy = i / 14;
                                if (s.Kind(cx, cy) == CellKind::Tile && s.IsOutsideArea(cx, cy) &&
                                    s.Num(cx, cy) == s.Ans(x, y)) {
                                    show(BoardPress(p, cx * 32 + 16.0f, cy * 32 + 16.0f));
                                }
                            }
                            if (s.Held) show(BoardRelease(p, x * 32 + 16.0f, y * 32 + 16.0f));
                            break;
                        }
                    }
                    break;
            }
        });
        ASSERT_TRUE(kept) << "the tiles the game holds, event " << event;
        ASSERT_NO_FATAL_FAILURE(ExpectInvariants(s)) << "event " << event;
        if (kind == TileOperation::Deal && s.Held && PutBackCell(s) != s.HeldFrom)
            ++carriedOntoATakenCell;

        // The save holds every tile the game does, one in hand put back (which may solve the
        // board, as it would in play), and restored as the window restores it.
        if (s.Held || event % 100 == 0) {
            savesWithATileInHand += s.Held.has_value();
            const std::optional<SavedGame> saved =
                ParseSavedGame(FormatSavedGame(SavedGameOf(s, 0, 0, p.Lists()), random));
            ASSERT_TRUE(saved.has_value()) << "event " << event;
            BoardState restored = *BoardOf(*saved);
            CheckBoard(restored);
            ASSERT_TRUE(KeepsTiles(s, restored, false)) << "saved at event " << event;
        }

        // Wherever play got to, undo then redo comes back to the very same game.
        if (!s.Held && p.UndoSteps() > 0) {
            const BoardState board = s;
            const Settings lists = p.Lists();
            bool undone = false;
            bool redone = false;
            ASSERT_TRUE(ledger.Follow(p, TileOperation::Undo, [&] { undone = show(Undo(p)); }))
                << "the tiles after undo, event " << event;
            ASSERT_TRUE(ledger.Follow(p, TileOperation::Redo, [&] { redone = show(Redo(p)); }))
                << "the tiles after redo, event " << event;
            ASSERT_TRUE(undone && redone) << "event " << event;
            ASSERT_EQ(s, board) << "event " << event;
            ASSERT_EQ(p.Lists(), lists) << "event " << event;
        }
    }
    ASSERT_TRUE(ledger.FollowsTheHistory());
    EXPECT_GT(carriedOntoATakenCell, 0) << "play never carried a tile onto a cell a deal took";
    EXPECT_GT(savesWithATileInHand, 0);
}

}  // namespace
}  // namespace tessaly
