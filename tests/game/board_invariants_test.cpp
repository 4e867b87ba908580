#include "game/board_invariants.h"

#include <gtest/gtest.h>

#include <functional>

#include "game/board_check.h"
#include "game/moves.h"
#include "game/puzzle.h"
#include "tests/support/deals.h"

namespace tessaly {
namespace {

using enum CellKind;
using test::DealOneTwoTwoOne;

TEST(MeetsBoardInvariants, EveryDealAndItsSolveMeetThem) {
    Random random(8);
    for (int16_t width = 0; width < 7; ++width) {
        for (int16_t height = 0; height < 7; ++height) {
            BoardState s;
            // Width and height are list positions, not cell counts: 0 stands for 2 cells and 6 for
            // 8. Their sum picks the number range, so ranges 0 to 12 vary along with the shape.
            NewGame(s, {0, static_cast<int16_t>((width + height) % 14), width, height}, random);
            EXPECT_TRUE(MeetsBoardInvariants(s)) << width << " x " << height;
            // Each cell gets its own answer, so the sums come out and CheckBoard makes its
            // solved-board changes before the second test of the invariants.
            for (int y = s.AreaY1; y <= s.AreaY2; ++y) {
                for (int x = s.AreaX1; x <= s.AreaX2; ++x)
                    test::Place(s, x, y, s.Ans(x, y));
            }
            CheckBoard(s);
            EXPECT_TRUE(MeetsBoardInvariants(s)) << "solved " << width << " x " << height;
        }
    }
}

TEST(MeetsBoardInvariants, RefusesEachBoardPlayCannotReach) {
    // Some cases break only a relation between cells: with Ans(7, 7) = 2, a valid number in
    // itself, row 7 adds up to 2 + 2 = 4 against a clue of -3.
    const struct {
        const char* name;
        std::function<void(BoardState&)> spoil;
    } cases[] = {
        {"a tile on a tally", [](BoardState& s) { test::Place(s, 8, 6, 3); }},
        {"a tile on a corner", [](BoardState& s) { test::Place(s, 5, 5, 3); }},
        {"a Floor cell in the play area", [](BoardState& s) { s.Kind(6, 7) = Floor; }},
        {"a Hole outside the frame", [](BoardState& s) { s.Kind(12, 2) = Hole; }},
        {"a clue outside the frame", [](BoardState& s) { s.Kind(12, 2) = Clue; }},
        {"a clue where a tally belongs", [](BoardState& s) { s.Kind(8, 7) = Clue; }},
        {"a corner missing", [](BoardState& s) { s.Kind(8, 8) = Floor; }},
        {"a number in a hole", [](BoardState& s) { s.Num(7, 7) = 2; }},
        {"a tile numbered 10", [](BoardState& s) { s.Num(0, 0) = 10; }},
        {"a tile numbered -1", [](BoardState& s) { s.Num(0, 0) = -1; }},
        {"an answer of 12", [](BoardState& s) { s.Ans(6, 6) = 12; }},
        {"a clue off its answer", [](BoardState& s) { s.Num(5, 6) = -4; }},
        {"a column clue of -32768", [](BoardState& s) { s.Num(6, 5) = -32768; }},
        {"an answer that does not add up to its clues", [](BoardState& s) { s.Ans(7, 7) = 2; }},
        {"bounds one column wider than the frame", [](BoardState& s) { s.AreaX2 = 8; }},
        {"a one-cell-wide area", [](BoardState& s) { s.AreaX2 = s.AreaX1; }},
        {"a tile in the margin column", [](BoardState& s) { test::Place(s, 14, 3, 4); }},
        {"a number in the margin row", [](BoardState& s) { s.Num(3, 14) = 1; }},
    };
    // The unspoiled deal must pass first, or the refusals below would prove nothing about the
    // damage.
    ASSERT_TRUE(MeetsBoardInvariants(DealOneTwoTwoOne()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoardState s = DealOneTwoTwoOne();
        c.spoil(s);
        EXPECT_FALSE(MeetsBoardInvariants(s));
    }
}

TEST(MeetsBoardInvariants, LeavesTalliesRatingAndLeftoversAlone) {
    BoardState s = DealOneTwoTwoOne();
    s.Num(8, 6) = 999;  // a tally: the next check rewrites it
    // Nothing has been placed in the area, so this rating does not fit the tiles, yet the board
    // must pass.
    s.Result = Rating::Perfect;
    s.Num(12, 12) = 7;  // a number left on Floor by a solve
    s.Held = 2;
    EXPECT_TRUE(MeetsBoardInvariants(s));
}

// The 2 x 2 deal (tiles 1 2 2 1 on (0..3, 0)) with three tiles placed as dealt, the 1 of (3, 0)
// in hand and a 3 carried through a deal parked on (12, 12): five tiles.
BoardState OneDropFromSolved() {
    BoardState s = DealOneTwoTwoOne();
    for (const auto& [from, to] :
         {std::pair{Cell{0, 0}, Cell{6, 6}}, {{1, 0}, {7, 6}}, {{2, 0}, {6, 7}}}) {
        test::Vacate(s, from.X, from.Y);
        test::Place(s, to.X, to.Y, s.Ans(to.X, to.Y));
    }
    test::Place(s, 12, 12, 3);
    test::Vacate(s, 3, 0);
    s.Held = 1;
    s.HeldFrom = {3, 0};
    CheckBoard(s);
    return s;
}

TEST(KeepsTiles, OnlyADealAndASolveMakeANewNumberOfTiles) {
    const struct {
        const char* name;
        std::function<void(BoardState&)> operation;
        bool dealt;
        bool kept;
    } cases[] = {
        {"a drop on the floor", [](BoardState& s) { Drop(s, 13, 13); }, false, true},
        {"put back", [](BoardState& s) { PutBack(s); }, false, true},
        {"a drop that solves: the parked 3 goes with the tidy-up",
         [](BoardState& s) {
             Drop(s, 7, 7);
             ASSERT_EQ(s.Result, Rating::Perfect);
             ASSERT_EQ(TilesHeld(s), 4);
         },
         false, true},
        {"a deal keeping the tile in hand",
         [](BoardState& s) {
             Random random(3);
             NewGame(s, {0, 13, 6, 6}, random);
         },
         true, true},
        {"the tile in hand gone", [](BoardState& s) { s.Held.reset(); }, false, false},
        {"a tile from nowhere", [](BoardState& s) { test::Place(s, 13, 0, 4); }, false, false},
        {"a deal that lost the tile in hand",
         [](BoardState& s) {
             Random random(3);
             NewGame(s, {0, 13, 6, 6}, random);
             s.Held.reset();
         },
         true, false},
        {"a deal that left a tile of the last board",
         [](BoardState& s) {
             Random random(3);
             NewGame(s, {0, 13, 0, 0}, random);
             test::Place(s, 13, 13, 4);
         },
         true, false},
        {"rated solved, the parked 3 lost but not by a tidy-up",
         [](BoardState& s) {
             test::Vacate(s, 12, 12);
             s.Result = Rating::Perfect;
         },
         false, false},
    };
    const BoardState before = OneDropFromSolved();
    ASSERT_EQ(TilesHeld(before), 5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoardState after = before;
        c.operation(after);
        EXPECT_EQ(KeepsTiles(before, after, c.dealt), c.kept);
    }
}

}  // namespace
}  // namespace tessaly
