#include "game/board_check.h"

#include <gtest/gtest.h>

#include "game/puzzle.h"
#include "tests/support/scripted_random.h"

namespace tessaly {
namespace {

using test::Pick;
using test::ScriptedRandom;

// A 2 x 2 deal of rows "1 2" and "2 1" with "1-3", its tiles parked at (0, 0) to (3, 0).
BoardState DealOneTwoTwoOne() {
    ScriptedRandom random({Pick(0, 3), Pick(1, 3), Pick(1, 3), Pick(0, 3),  //
                           Pick(0, 14), Pick(0, 14), Pick(1, 14), Pick(0, 14), Pick(2, 14),
                           Pick(0, 14), Pick(3, 14), Pick(0, 14)});
    BoardState s;
    s.Held = -1;
    NewGame(s, {0, 7, 0, 0}, random, {});
    return s;
}

void Place(BoardState& s, int x, int y, int number) {
    s.Kind(x, y) = Tile;
    s.Num(x, y) = static_cast<int16_t>(number);
}

void Lift(BoardState& s, int x, int y) {
    s.Kind(x, y) = s.IsOutsideArea(x, y) ? Floor : Hole;
    s.Num(x, y) = 0;
}

TEST(CheckBoard, TheDealtArrangementRatesPerfectAndAnotherOneCleared) {
    const struct {
        const char* name;
        int rows[2][2];
        int16_t result;
    } cases[] = {{"dealt", {{1, 2}, {2, 1}}, 2}, {"swapped", {{2, 1}, {1, 2}}, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoardState s = DealOneTwoTwoOne();
        for (int x = 0; x < 4; ++x)
            Lift(s, x, 0);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 2; ++x)
                Place(s, 6 + x, 6 + y, c.rows[y][x]);
        }
        int repaints = 0;
        CheckBoard(s, [&] { ++repaints; });
        EXPECT_EQ(s.Result, c.result);
        EXPECT_EQ(repaints, 1);
        for (int x : {6, 7})
            EXPECT_EQ(s.Num(x, 8), 0);
        for (int y : {6, 7})
            EXPECT_EQ(s.Num(8, y), 0);
    }
}

TEST(CheckBoard, UnsolvedBoardKeepsResultZeroAndStillRepaints) {
    BoardState s = DealOneTwoTwoOne();
    s.Result = 2;
    Lift(s, 0, 0);
    Place(s, 6, 6, 1);
    int repaints = 0;
    CheckBoard(s, [&] { ++repaints; });
    EXPECT_EQ(s.Result, 0);
    EXPECT_EQ(repaints, 1);
    EXPECT_EQ(s.Num(8, 6), -2);  // row 6: clue -3 plus 1
    EXPECT_EQ(s.Num(6, 8), -2);  // column 6: clue -3 plus 1
    EXPECT_EQ(s.Num(8, 7), -3);
    EXPECT_EQ(s.Num(7, 8), -3);
}

TEST(CheckBoard, WritesEveryTallyEvenOneThatIsAlreadyRight) {
    BoardState s = DealOneTwoTwoOne();
    // Row 6 and column 6 come out right; the others stay short.
    Lift(s, 1, 0);
    Lift(s, 2, 0);
    Place(s, 6, 6, 1);
    Place(s, 7, 6, 2);
    Place(s, 6, 7, 2);
    for (int x : {6, 7})
        s.Num(x, 8) = 77;
    for (int y : {6, 7})
        s.Num(8, y) = 77;
    CheckBoard(s, {});
    EXPECT_EQ(s.Num(8, 6), 0);
    EXPECT_EQ(s.Num(6, 8), 0);
    EXPECT_EQ(s.Num(8, 7), -1);
    EXPECT_EQ(s.Num(7, 8), -1);
    EXPECT_EQ(s.Result, 0);
}

TEST(CheckBoard, TidyUpRemovesParkedTilesButKeepsTheirNumbersAndLeavesTheFrame) {
    BoardState s = DealOneTwoTwoOne();
    // Solve with tiles 1, 2, 2 and a 1 that is not from the deal; the dealt tile 1 at (3, 0)
    // stays parked.
    Lift(s, 0, 0);
    Lift(s, 1, 0);
    Lift(s, 2, 0);
    Place(s, 6, 6, 1);
    Place(s, 7, 6, 2);
    Place(s, 6, 7, 2);
    Place(s, 7, 7, 1);
    const BoardState before = s;
    CheckBoard(s, {});
    ASSERT_EQ(s.Result, 2);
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
    s.Held = -1;
    NewGame(s, {0, 0, 0, 0}, random, {});
    for (int y = 0; y < kBoardCells; ++y) {
        for (int x = 0; x < kBoardCells; ++x) {
            if (s.IsOutsideArea(x, y) && s.Kind(x, y) == Tile && s.Num(x, y) != 0) Lift(s, x, y);
        }
    }
    Place(s, 7, 6, 2);
    Place(s, 6, 7, 1);
    CheckBoard(s, {});
    EXPECT_EQ(s.Result, 2);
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
        Lift(s, x, 0);
    Place(s, 6, 6, 1);
    Place(s, 7, 6, 2);
    Place(s, 6, 7, 2);
    Place(s, 7, 7, 1);
    CheckBoard(s, {});
    ASSERT_EQ(s.Result, 2);
    Lift(s, 7, 6);
    CheckBoard(s, {});
    EXPECT_EQ(s.Result, 0);
    EXPECT_EQ(s.Num(8, 6), -2);
    EXPECT_EQ(s.Num(7, 8), -2);
}

}  // namespace
}  // namespace tessaly
