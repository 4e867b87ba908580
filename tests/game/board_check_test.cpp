#include "game/board_check.h"

#include <gtest/gtest.h>

#include "game/puzzle.h"
#include "tests/support/deals.h"

namespace tessaly {
namespace {

using enum CellKind;
using test::DealOneTwoTwoOne;
using test::Pick;
using test::Place;
using test::ScriptedRandom;
using test::Vacate;

// Both arrangements add up to 3 in each row and column, so all four tallies reach 0 either way.
// What separates Perfect from Cleared is whether the tiles match the dealt answer.
TEST(CheckBoard, TheDealtArrangementRatesPerfectAndAnotherOneCleared) {
    const struct {
        const char* name;
        int rows[2][2];
        Rating result;
    } cases[] = {{"dealt", {{1, 2}, {2, 1}}, Rating::Perfect},
                 {"swapped", {{2, 1}, {1, 2}}, Rating::Cleared}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoardState s = DealOneTwoTwoOne();
        // The dealt tiles leave the top row first, so the four placed below replace them instead
        // of adding to them.
        for (int x = 0; x < 4; ++x)
            Vacate(s, x, 0);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 2; ++x)
                Place(s, 6 + x, 6 + y, c.rows[y][x]);
        }
        CheckBoard(s);
        EXPECT_EQ(s.Result, c.result);
        for (int x : {6, 7})
            EXPECT_EQ(s.Num(x, 8), 0);
        for (int y : {6, 7})
            EXPECT_EQ(s.Num(8, y), 0);
    }
}

// Every line must add up: rows that do while the columns do not, or the other way round, leave
// the board unrated.
TEST(CheckBoard, LinesOfOneWayAddingUpAreNoSolution) {
    const struct {
        const char* name;
        int rows[2][2];
        int rowTallies[2];
        int columnTallies[2];
    } cases[] = {{"rows add up", {{1, 2}, {1, 2}}, {0, 0}, {-1, 1}},
                 {"columns add up", {{1, 1}, {2, 2}}, {-1, 1}, {0, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoardState s = DealOneTwoTwoOne();
        for (int x = 0; x < 4; ++x)
            Vacate(s, x, 0);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 2; ++x)
                Place(s, 6 + x, 6 + y, c.rows[y][x]);
        }
        s.Result = Rating::Perfect;  // a rating from before goes
        CheckBoard(s);
        EXPECT_EQ(s.Result, Rating::None);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(s.Num(8, 6 + i), c.rowTallies[i]) << "row " << i + 1;
            EXPECT_EQ(s.Num(6 + i, 8), c.columnTallies[i]) << "column " << i + 1;
        }
        EXPECT_EQ(s.Kind(6, 6), Tile) << "nothing tidied";
    }
}

TEST(CheckBoard, UnsolvedBoardKeepsNoRating) {
    BoardState s = DealOneTwoTwoOne();
    // A stale rating is planted so that None below can only come from the check resetting it.
    s.Result = Rating::Perfect;
    Vacate(s, 0, 0);
    Place(s, 6, 6, 1);
    CheckBoard(s);
    EXPECT_EQ(s.Result, Rating::None);
    EXPECT_EQ(s.Num(8, 6), -2);  // row 6: clue -3 plus 1
    EXPECT_EQ(s.Num(6, 8), -2);  // column 6: clue -3 plus 1
    EXPECT_EQ(s.Num(8, 7), -3);
    EXPECT_EQ(s.Num(7, 8), -3);
}

TEST(CheckBoard, WritesEveryTallyEvenOneThatIsAlreadyRight) {
    BoardState s = DealOneTwoTwoOne();
    // Row 6 and column 6 come out right; the others stay short.
    Vacate(s, 1, 0);
    Vacate(s, 2, 0);
    Place(s, 6, 6, 1);
    Place(s, 7, 6, 2);
    Place(s, 6, 7, 2);
    // These tiles cannot give 77, so a tally the check skipped would still show it. Row 6 becomes
    // -3 + 1 + 2 = 0, and row 7, with a single 2, becomes -3 + 2 = -1.
    for (int x : {6, 7})
        s.Num(x, 8) = 77;
    for (int y : {6, 7})
        s.Num(8, y) = 77;
    CheckBoard(s);
    EXPECT_EQ(s.Num(8, 6), 0);
    EXPECT_EQ(s.Num(6, 8), 0);
    EXPECT_EQ(s.Num(8, 7), -1);
    EXPECT_EQ(s.Num(7, 8), -1);
    EXPECT_EQ(s.Result, Rating::None);
}

TEST(CheckBoard, TidyUpRemovesParkedTilesButKeepsTheirNumbersAndLeavesTheFrame) {
    BoardState s = DealOneTwoTwoOne();
    // Solve with tiles 1, 2, 2 and a 1 that is not from the deal; the dealt tile 1 at (3, 0)
    // stays parked.
    Vacate(s, 0, 0);
    Vacate(s, 1, 0);
    Vacate(s, 2, 0);
    Place(s, 6, 6, 1);
    Place(s, 7, 6, 2);
    Place(s, 6, 7, 2);
    Place(s, 7, 7, 1);
    // Copied before the check, since solving rewrites cells. For a tally only the kind is compared
    // later, its number being the check's to write.
    const BoardState before = s;
    CheckBoard(s);
    ASSERT_EQ(s.Result, Rating::Perfect);
    EXPECT_EQ(s.Kind(3, 0), Floor);
    EXPECT_EQ(s.Num(3, 0), 1) << "the removed tile's number stays in Num";
    for (int y = 0; y < kGridSize; ++y) {
        for (int x = 0; x < kGridSize; ++x) {
            if (before.Kind(x, y) == Clue || before.Kind(x, y) == Corner) {
                EXPECT_EQ(s.Kind(x, y), before.Kind(x, y));
                EXPECT_EQ(s.Num(x, y), before.Num(x, y));
            }
            if (before.Kind(x, y) == Tally) {
                EXPECT_EQ(s.Kind(x, y), Tally);
            }
        }
    }
}

TEST(CheckBoard, EmptyCellsOfASolvedBoardGetZeroTiles) {
    // Rows "0 2" and "1 0" with "0-3": placing the 2 and the 1 solves the board.
    ScriptedRandom random({Pick(0, 4), Pick(2, 4), Pick(1, 4), Pick(0, 4)}, Random(3));
    BoardState s;
    NewGame(s, {0, 0, 0, 0}, random);
    // Any parked 0 tile is left where it is, so the last loop also shows that solving clears those
    // away.
    for (int y = 0; y < kBoardCells; ++y) {
        for (int x = 0; x < kBoardCells; ++x) {
            if (s.IsOutsideArea(x, y) && s.Kind(x, y) == Tile && s.Num(x, y) != 0) Vacate(s, x, y);
        }
    }
    // Cells (6, 6) and (7, 7) stay empty and add nothing: row 6 is -2 + 2 = 0. The board still
    // rates Perfect because the gaps fall where the answer is 0.
    Place(s, 7, 6, 2);
    Place(s, 6, 7, 1);
    CheckBoard(s);
    EXPECT_EQ(s.Result, Rating::Perfect);
    EXPECT_EQ(s.Kind(6, 6), Tile);
    EXPECT_EQ(s.Num(6, 6), 0);
    EXPECT_EQ(s.Kind(7, 7), Tile);
    EXPECT_EQ(s.Num(7, 7), 0);
    for (int y = 0; y < kBoardCells; ++y) {
        for (int x = 0; x < kBoardCells; ++x) {
            if (s.IsOutsideArea(x, y)) {
                EXPECT_NE(s.Kind(x, y), Tile) << x << "," << y;
            }
        }
    }
}

TEST(CheckBoard, LiftingATileFromASolvedBoardUnratesIt) {
    BoardState s = DealOneTwoTwoOne();
    for (int x = 0; x < 4; ++x)
        Vacate(s, x, 0);
    Place(s, 6, 6, 1);
    Place(s, 7, 6, 2);
    Place(s, 6, 7, 2);
    Place(s, 7, 7, 1);
    CheckBoard(s);
    ASSERT_EQ(s.Result, Rating::Perfect);
    // Row 6 and column 7 are each left with a single 1, so both tallies go from 0 to -3 + 1 = -2.
    Vacate(s, 7, 6);
    CheckBoard(s);
    EXPECT_EQ(s.Result, Rating::None);
    EXPECT_EQ(s.Num(8, 6), -2);
    EXPECT_EQ(s.Num(7, 8), -2);
}

}  // namespace
}  // namespace tessaly
