/*
 * Checks the short texts that put a cell and the whole board into words. CellName goes by the kind
 * of cell and adds the number for tiles, clues and tallies. BoardDescription gives the size and
 * number range of the deal, unless a held tile or a rating takes their place.
 */
#include "game/cell_names.h"

#include <gtest/gtest.h>

#include "game/moves.h"
#include "tests/support/deals.h"

namespace tessaly {
namespace {

using test::DealOneTwoTwoOne;

TEST(CellNames, SayWhatStandsOnEachKindOfCell) {
    // The 2 x 2 deal of rows "1 2" / "2 1": play area (6..7, 6..7), clues -3, tiles on (0..3, 0).
    BoardState s = DealOneTwoTwoOne();
    test::Place(s, 6, 6, 2);
    test::Place(s, 7, 6, 2);
    s.Num(8, 6) = 1;    // the row's tally, as a check would leave it: -3 + 2 + 2
    s.Num(11, 11) = 4;  // a number left on Floor by a solve is not said
    // A 0 tile is named like any other, unlike an empty cell. This is also the last cell on the
    // diagonal: a coordinate of 14 gives an empty text.
    test::Place(s, 13, 13, 0);
    const struct {
        int x, y;
        const char* name;
    } cases[] = {
        {0, 0, "tile 1"},  {3, 0, "tile 1"},  {13, 13, "tile 0"}, {6, 6, "tile 2"},
        {5, 6, "clue -3"}, {6, 5, "clue -3"}, {8, 6, "tally 1"},  {8, 7, "tally -3"},
        {6, 7, "empty"},   {10, 10, "floor"}, {11, 11, "floor"},  {5, 5, "corner"},
        {8, 8, "corner"},  {14, 0, ""},       {0, 14, ""},        {-1, 3, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CellName(s, c.x, c.y), c.name) << c.x << "," << c.y;

    s.Num(8, 6) = 0;
    EXPECT_EQ(CellName(s, 8, 6), "tally 0");
    // The sign stays in the text; -72 is the clue of a line of eight 9s.
    s.Num(5, 6) = -72;
    EXPECT_EQ(CellName(s, 5, 6), "clue -72");
}

TEST(CellNames, TheBoardSaysTheHeldTileTheRatingOrTheDeal) {
    BoardState s = DealOneTwoTwoOne();
    EXPECT_EQ(BoardDescription(s, test::kTwoByTwoOneToThree), "2 by 2, numbers 1-3");
    // The board was dealt from 1-3, yet the text says 0-3: the range is read from the setup passed
    // in, not from the board.
    EXPECT_EQ(BoardDescription(s, {0, -1, 0, 0}), "2 by 2, numbers 0-3")
        << "a position before the list reads as its first item";

    ASSERT_NE(Lift(s, 1, 0), Change::None);
    EXPECT_EQ(BoardDescription(s, test::kTwoByTwoOneToThree), "holding tile 2");
    ASSERT_NE(Drop(s, 7, 6), Change::None);

    // With the 2 already at (7, 6), these moves bring 1 to (6, 6), 2 to (6, 7) and 1 to (7, 7),
    // completing the dealt rows.
    const struct { int fromX, toX, toY; } rest[] = {{0, 6, 6}, {2, 6, 7}, {3, 7, 7}};
    for (const auto& m : rest) {
        ASSERT_NE(Lift(s, m.fromX, 0), Change::None);
        ASSERT_NE(Drop(s, m.toX, m.toY), Change::None);
    }
    // This test calls no check itself; the rating comes out of the moves, once the last Drop fills
    // the area.
    ASSERT_EQ(s.Result, Rating::Perfect);
    EXPECT_EQ(BoardDescription(s, test::kTwoByTwoOneToThree), "Perfect!!");
    // The tiles stay in the dealt arrangement, so the text must follow Result alone.
    s.Result = Rating::Cleared;
    EXPECT_EQ(BoardDescription(s, test::kTwoByTwoOneToThree), "CLEAR!!");

    // Width first: an 8-wide, 2-high area dealt from "0-9".
    BoardState wide;
    Random random(3);
    NewGame(wide, {0, 6, 6, 0}, random);
    EXPECT_EQ(BoardDescription(wide, {0, 6, 6, 0}), "8 by 2, numbers 0-9");
}

}  // namespace
}  // namespace tessaly
