#include "game/moves.h"

#include <gtest/gtest.h>

#include <functional>

#include "game/board_check.h"
#include "tests/support/deals.h"

namespace tessaly {
namespace {

using enum CellKind;
using test::DealOneTwoTwoOne;
using test::Place;

// The 2 x 2 deal (area 6 to 7, frame 5 and 8), tiles 1 2 2 1 parked on (0..3, 0), a 0 tile on
// (10, 10) and a 3 already placed in the play area at (6, 6), checked.
BoardState Board() {
    // The cells are filled in directly, so CheckBoard has to run before use: it brings the tallies
    // in line with the placed 3, and row 6 goes from -3 to 0.
    BoardState s = DealOneTwoTwoOne();
    Place(s, 10, 10, 0);
    Place(s, 6, 6, 3);
    CheckBoard(s);
    return s;
}

TEST(Lift, TakesOnlyATileAndLeavesFloorOutsideAndHoleInside) {
    const struct {
        const char* name;
        int x, y;
        Change change;
        CellKind left;  // what the cell is afterwards
        std::optional<int16_t> held;
    } cases[] = {
        {"a parked tile", 1, 0, Change::Checked, Floor, 2},
        {"a play-area tile", 6, 6, Change::Checked, Hole, 3},
        {"a 0 tile: no sum changes", 10, 10, Change::Cells, Floor, 0},
        {"Floor", 12, 12, Change::None, Floor, std::nullopt},
        {"Hole", 7, 7, Change::None, Hole, std::nullopt},
        {"Clue", 5, 6, Change::None, Clue, std::nullopt},
        {"Tally", 8, 6, Change::None, Tally, std::nullopt},
        {"Corner", 8, 8, Change::None, Corner, std::nullopt},
        {"the margin", 14, 3, Change::None, Floor, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoardState s = Board();
        const BoardState before = s;
        EXPECT_EQ(Lift(s, c.x, c.y), c.change);
        EXPECT_EQ(s.Kind(c.x, c.y), c.left);
        EXPECT_EQ(s.Held, c.held);
        // A refusal must leave the entire state equal, while a successful lift also has to zero
        // the number and remember the origin for PutBack.
        if (c.change == Change::None) {
            EXPECT_EQ(s, before);
        } else {
            EXPECT_EQ(s.Num(c.x, c.y), 0);
            EXPECT_EQ(s.HeldFrom, (Cell{static_cast<int16_t>(c.x), static_cast<int16_t>(c.y)}));
        }
    }
}

TEST(Lift, RefusedWhileHoldingAndOffTheGrids) {
    BoardState s = Board();
    ASSERT_EQ(Lift(s, 0, 0), Change::Checked);
    const BoardState holding = s;
    EXPECT_EQ(Lift(s, 1, 0), Change::None);
    EXPECT_EQ(s, holding);
    // A tile at the start of row 1, where an index past the end of row 0 would land.
    BoardState fresh = Board();
    Place(fresh, 0, 1, 4);
    const BoardState untouched = fresh;
    // Rows are stored 15 wide, so an unchecked (15, 0) would be index 15, the same cell as (0, 1),
    // where the 4 now lies. The last pair holds the extremes of int16_t.
    for (const auto& [x, y] :
         {std::pair{-1, 0}, {0, -1}, {14, 0}, {15, 0}, {0, 14}, {0, 15}, {-32768, 32767}}) {
        EXPECT_EQ(Lift(fresh, x, y), Change::None) << x << "," << y;
        EXPECT_EQ(fresh, untouched) << x << "," << y;
    }
}

TEST(Lift, ANonZeroTileChecksTheBoardAndAZeroTileOnlyDropsTheRating) {
    BoardState s = Board();
    Lift(s, 6, 6);
    EXPECT_EQ(s.Num(8, 6), -3) << "row 6 tally rewritten without the 3";
    EXPECT_EQ(s.Num(6, 8), -3);

    BoardState solved = Board();
    solved.Result = Rating::Perfect;  // as if it were solved: only the rating may change
    // A marker that a check would overwrite: with the 3 on (6, 6), the row 6 tally would be
    // written as 0.
    solved.Num(8, 6) = 55;
    Lift(solved, 10, 10);
    EXPECT_EQ(solved.Result, Rating::None);
    EXPECT_EQ(solved.Num(8, 6), 55) << "no check ran";
}

TEST(Drop, LandsOnlyOnFloorOrHole) {
    const struct {
        const char* name;
        int x, y;
        Change change;
    } cases[] = {
        {"Floor", 12, 12, Change::Cells},
        {"Hole: the board is checked", 7, 6, Change::Checked},
        {"the cell it came from", 1, 0, Change::Cells},
        {"Clue", 5, 7, Change::None},
        {"Tally", 7, 8, Change::None},
        {"Corner", 5, 5, Change::None},
        {"another tile", 0, 0, Change::None},
        {"left of the board", -1, 3, Change::None},
        {"below the board", 3, 14, Change::None},
        {"right of the board", 14, 3, Change::None},
        {"column 15: not the first cell of row 4", 15, 3, Change::None},
        {"far off", 100000, -100000, Change::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoardState s = Board();
        // Each case carries the 2 from (1, 0), which is why that cell is Floor again and can take
        // it back.
        Lift(s, 1, 0);
        const BoardState holding = s;
        EXPECT_EQ(Drop(s, c.x, c.y), c.change);
        if (c.change == Change::None) {
            EXPECT_EQ(s, holding) << "the tile stays held";
            continue;
        }
        EXPECT_EQ(s.Held, std::nullopt);
        EXPECT_EQ(s.Kind(c.x, c.y), Tile);
        EXPECT_EQ(s.Num(c.x, c.y), 2);
    }
    BoardState idle = Board();
    EXPECT_EQ(Drop(idle, 12, 12), Change::None) << "nothing is held";
    EXPECT_EQ(idle, Board());
}

TEST(Drop, OnAHoleUpdatesTheTalliesAndCanSolve) {
    BoardState s = Board();
    Lift(s, 6, 6);  // the stray 3 goes back out
    Drop(s, 12, 12);
    // Places 1 and 2 in row 6 and the second 2 in row 7, leaving (7, 7) as the one open cell. The
    // last 1 then brings every tally to 0.
    for (const auto& [from, to] :
         {std::pair{Cell{0, 0}, Cell{6, 6}}, {{1, 0}, {7, 6}}, {{2, 0}, {6, 7}}}) {
        Lift(s, from.X, from.Y);
        Drop(s, to.X, to.Y);
    }
    EXPECT_EQ(s.Num(8, 7), -1) << "row 7: -3 plus the 2";
    EXPECT_EQ(s.Result, Rating::None);
    Lift(s, 3, 0);
    EXPECT_EQ(Drop(s, 7, 7), Change::Checked);
    EXPECT_EQ(s.Result, Rating::Perfect);
    EXPECT_EQ(s.Kind(12, 12), Floor) << "the parked 3 went with the solve";
}

TEST(PutBack, ReturnsTheTileToItsCellOrWhenThatWasTakenToTheNearestFreeFloor) {
    const auto fill = [](int x, int y) { return [x, y](BoardState& s) { Place(s, x, y, 0); }; };
    const struct {
        const char* name;
        Cell lifted;
        std::function<void(BoardState&)> underIt;  // what the board did while the tile was held
        std::optional<Cell> to;
        Change change;
    } cases[] = {
        {"its own Floor cell", {2, 0}, [](BoardState&) {}, Cell{2, 0}, Change::Cells},
        {"its own hole, checked", {6, 6}, [](BoardState&) {}, Cell{6, 6}, Change::Checked},
        {"its cell taken: the one free Floor next to it",
         {2, 0},
         fill(2, 0),
         Cell{2, 1},
         Change::Cells},
        {"its cell made a clue by a deal",
         {1, 0},
         [](BoardState& s) { s.Kind(1, 0) = Clue; },
         Cell{1, 1},
         Change::Cells},
        // Four free cells at distance 1: above comes first in reading order, then left.
        {"a tie: the cell above", {10, 10}, fill(10, 10), Cell{10, 9}, Change::Cells},
        {"a tie without the cell above: the one on the left",
         {10, 10},
         [](BoardState& s) {
             Place(s, 10, 10, 0);
             Place(s, 10, 9, 0);
         },
         Cell{9, 10},
         Change::Cells},
        // In a straight line: a diagonal at 1.4 comes before (10, 8) at 2, though that comes
        // first in reading order.
        {"its four neighbours taken: the diagonal above on the left",
         {10, 10},
         [](BoardState& s) {
             for (const auto& [x, y] : {std::pair{10, 10}, {10, 9}, {9, 10}, {11, 10}, {10, 11}})
                 Place(s, x, y, 0);
         },
         Cell{9, 9},
         Change::Cells},
        {"no free Floor anywhere: it stays held",
         {2, 0},
         [](BoardState& s) {
             for (int i = 0; i < kBoardCells * kBoardCells; ++i) {
                 if (s.Kind(i % kBoardCells, i / kBoardCells) == Floor)
                     Place(s, i % kBoardCells, i / kBoardCells, 0);
             }
         },
         std::nullopt,
         Change::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoardState s = Board();
        ASSERT_NE(Lift(s, c.lifted.X, c.lifted.Y), Change::None);
        const int16_t number = *s.Held;
        c.underIt(s);
        EXPECT_EQ(PutBackCell(s), c.to);
        const BoardState holding = s;
        EXPECT_EQ(PutBack(s), c.change);
        if (!c.to) {
            EXPECT_EQ(s, holding);
            continue;
        }
        EXPECT_FALSE(s.Held.has_value());
        EXPECT_EQ(s.Kind(c.to->X, c.to->Y), Tile);
        EXPECT_EQ(s.Num(c.to->X, c.to->Y), number);
    }
    BoardState idle = Board();
    EXPECT_EQ(PutBackCell(idle), std::nullopt);
    EXPECT_EQ(PutBack(idle), Change::None);
    EXPECT_EQ(idle, Board());
}

}  // namespace
}  // namespace tessaly
