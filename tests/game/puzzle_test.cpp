/*
 * Checks how NewGame turns list positions and random numbers into a board. One test scripts the
 * draws and compares the result cell by cell; the others use seeded deals and test rules that hold
 * for them: clues and tallies are negated sums, the dealt numbers lie scattered outside the frame,
 * and nothing of an earlier board remains. Deals made up of zeros alone are solved immediately and
 * break those rules, so they are tested apart.
 */
#include "game/puzzle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/support/deals.h"

namespace tessaly {
namespace {

using enum CellKind;
using test::Pick;
using test::ScriptedRandom;

// A position in the number list, not a count: NumberRangeAt(7) gives lowest 1, count 3.
constexpr int16_t kOneToThree = 7;

// Four draws choose the numbers, then a column and a row are drawn per attempt to place a tile. A
// taken cell costs both draws and the same tile tries again, so the nine attempts here use 18
// draws, 22 in all. Changing the order of draws changes the board a given seed deals.
TEST(NewGame, ConsumesRandomNumbersInTheirOrderAndDealsOneExactBoard) {
    ScriptedRandom random({
        // one number per play-area cell, row by row: 1 2 / 3 2
        Pick(0, 3),
        Pick(1, 3),
        Pick(2, 3),
        Pick(1, 3),
        // tile 1: (0, 0) is free
        Pick(0, 14),
        Pick(0, 14),
        // tile 2: (0, 0) is taken by now, then (13, 0)
        Pick(0, 14),
        Pick(0, 14),
        Pick(13, 14),
        Pick(0, 14),
        // tile 3: a corner, the hole left by tile 1, a clue, then (1, 2); column first
        Pick(5, 14),
        Pick(5, 14),
        Pick(6, 14),
        Pick(6, 14),
        Pick(6, 14),
        Pick(5, 14),
        Pick(1, 14),
        Pick(2, 14),
        // tile 2: a tally, then (13, 13)
        Pick(8, 14),
        Pick(6, 14),
        Pick(13, 14),
        Pick(13, 14),
    });
    BoardState s;
    // Filled in before the deal to show that NewGame leaves the held tile, its origin and the
    // theme alone.
    s.Held = 4;
    s.HeldFrom = {9, 9};
    s.Theme = 3;
    NewGame(s, {0, kOneToThree, 0, 0}, random);
    EXPECT_TRUE(random.Exhausted()) << random.Drawn() << " numbers drawn";

    // Worked out by hand from 1 2 over 3 2: the rows sum to 3 and 5, both columns to 4. Clues hold
    // the negated sums, and the tallies start out equal to them because nothing is placed yet.
    BoardState want;
    want.Held = 4;
    want.HeldFrom = {9, 9};
    want.Theme = 3;
    want.AreaX1 = 6;
    want.AreaX2 = 7;
    want.AreaY1 = 6;
    want.AreaY2 = 7;
    auto set = [&](int x, int y, CellKind kind, int num) {
        want.Kind(x, y) = kind;
        want.Num(x, y) = static_cast<int16_t>(num);
    };
    for (int x : {5, 8}) {
        for (int y : {5, 8})
            set(x, y, Corner, 0);
    }
    set(5, 6, Clue, -3);
    set(5, 7, Clue, -5);
    set(6, 5, Clue, -4);
    set(7, 5, Clue, -4);
    set(8, 6, Tally, -3);
    set(8, 7, Tally, -5);
    set(6, 8, Tally, -4);
    set(7, 8, Tally, -4);
    for (int x : {6, 7}) {
        for (int y : {6, 7})
            set(x, y, Hole, 0);
    }
    set(0, 0, Tile, 1);
    set(13, 0, Tile, 2);
    set(1, 2, Tile, 3);
    set(13, 13, Tile, 2);
    want.Ans(6, 6) = 1;
    want.Ans(7, 6) = 2;
    want.Ans(6, 7) = 3;
    want.Ans(7, 7) = 2;

    // Goes cell by cell rather than comparing whole grids, so that a failure names its cell; the
    // margin is included.
    for (int y = 0; y < kGridSize; ++y) {
        for (int x = 0; x < kGridSize; ++x) {
            EXPECT_EQ(s.Kind(x, y), want.Kind(x, y)) << "Kind at " << x << "," << y;
            EXPECT_EQ(s.Num(x, y), want.Num(x, y)) << "Num at " << x << "," << y;
            EXPECT_EQ(s.Ans(x, y), want.Ans(x, y)) << "Ans at " << x << "," << y;
        }
    }
    EXPECT_EQ(s.AreaX1, 6);
    EXPECT_EQ(s.AreaX2, 7);
    EXPECT_EQ(s.AreaY1, 6);
    EXPECT_EQ(s.AreaY2, 7);
    EXPECT_EQ(s.Held, 4) << "dealing leaves a held tile held";
    EXPECT_EQ(s.HeldFrom, (Cell{9, 9}));
    EXPECT_EQ(s.Theme, 3);
    EXPECT_EQ(s.Result, Rating::None);
}

// Position p gives p + 2 cells, widening in turn at the low and the high end: 6 to 7, 5 to 7, 5 to
// 8, up to 3 to 10. Positions -1 and 7 behave like 0 and 6.
TEST(NewGame, BoundsFollowEveryListPositionAndTheNearestItemBeyondTheList) {
    // position, first area index, last area index; the clue is one before, the tally one after
    const struct {
        int16_t position;
        int first;
        int last;
    } rows[] = {{-1, 6, 7}, {0, 6, 7}, {1, 5, 7},  {2, 5, 8}, {3, 4, 8},
                {4, 4, 9},  {5, 3, 9}, {6, 3, 10}, {7, 3, 10}};
    Random random(7);
    for (const auto& w : rows) {
        for (const auto& h : rows) {
            BoardState s;
            NewGame(s, {0, 13, w.position, h.position}, random);
            ASSERT_EQ(s.AreaX1, w.first) << w.position;
            ASSERT_EQ(s.AreaX2, w.last) << w.position;
            ASSERT_EQ(s.AreaY1, h.first) << h.position;
            ASSERT_EQ(s.AreaY2, h.last) << h.position;
            // Frame cells sit one step outside the area: clues on the left and top, tallies on the
            // right and bottom, corners where they meet.
            EXPECT_EQ(s.Kind(w.first - 1, h.first - 1), Corner);
            EXPECT_EQ(s.Kind(w.last + 1, h.last + 1), Corner);
            EXPECT_EQ(s.Kind(w.first - 1, h.first), Clue);
            EXPECT_EQ(s.Kind(w.first, h.first - 1), Clue);
            EXPECT_EQ(s.Kind(w.last + 1, h.last), Tally);
            EXPECT_EQ(s.Kind(w.last, h.last + 1), Tally);
        }
    }
}

// Count is last minus first plus one, so "1-3" gives 3. Positions -1 and 14 fall back to the
// nearest end, 0 and 13.
TEST(NumberRangeAt, ReadsTheFirstAndLastDigitOfEachItem) {
    const struct {
        int16_t position;
        int16_t lowest;
        int16_t count;
    } rows[] = {{0, 0, 4}, {6, 0, 10}, {7, 1, 3}, {13, 1, 9}, {-1, 0, 4}, {14, 1, 9}};
    for (const auto& r : rows) {
        const NumberRange range = NumberRangeAt(r.position);
        EXPECT_EQ(range.Lowest, r.lowest) << r.position;
        EXPECT_EQ(range.Count, r.count) << r.position;
    }
}

// What every deal must hold, whatever the generator gives.
void ExpectSoundDeal(const BoardState& s, const NumberRange& range) {
    // Expects an unsolved deal. On a solved one the area holds tiles instead of holes and the
    // scattered tiles are gone, so these checks would fail.
    const int width = s.AreaX2 - s.AreaX1 + 1;
    const int height = s.AreaY2 - s.AreaY1 + 1;
    std::vector<int> dealt;
    std::vector<int> scattered;
    for (int y = s.AreaY1; y <= s.AreaY2; ++y) {
        int sum = 0;
        for (int x = s.AreaX1; x <= s.AreaX2; ++x)
            sum += s.Ans(x, y);
        EXPECT_EQ(s.Num(s.AreaX1 - 1, y), -sum) << "row clue " << y;
        EXPECT_EQ(s.Num(s.AreaX2 + 1, y), -sum) << "row tally " << y;
    }
    for (int x = s.AreaX1; x <= s.AreaX2; ++x) {
        int sum = 0;
        for (int y = s.AreaY1; y <= s.AreaY2; ++y) {
            sum += s.Ans(x, y);
            dealt.push_back(s.Ans(x, y));
            EXPECT_EQ(s.Kind(x, y), Hole);
            EXPECT_GE(s.Ans(x, y), range.Lowest);
            // The upper bound is exclusive: lowest 1 and count 3 allow 1, 2 and 3.
            EXPECT_LT(s.Ans(x, y), range.Lowest + range.Count);
        }
        EXPECT_EQ(s.Num(x, s.AreaY1 - 1), -sum) << "column clue " << x;
        EXPECT_EQ(s.Num(x, s.AreaY2 + 1), -sum) << "column tally " << x;
    }
    for (int y = 0; y < kGridSize; ++y) {
        for (int x = 0; x < kGridSize; ++x) {
            // The frame is the area plus one cell on each side, so an area of 6 to 7 has a frame
            // of 5 to 8.
            const bool inFrame =
                x >= s.AreaX1 - 1 && x <= s.AreaX2 + 1 && y >= s.AreaY1 - 1 && y <= s.AreaY2 + 1;
            if (s.Kind(x, y) == Tile) {
                EXPECT_FALSE(inFrame) << "tile on " << x << "," << y;
                scattered.push_back(s.Num(x, y));
            }
            if (x == 14 || y == 14) {
                EXPECT_EQ(s.Kind(x, y), Floor);
                EXPECT_EQ(s.Num(x, y), 0);
            }
            if (!inFrame) {
                EXPECT_EQ(s.Ans(x, y), 0);
                EXPECT_TRUE(s.Kind(x, y) == Tile || s.Kind(x, y) == Floor);
            }
        }
    }
    EXPECT_EQ(static_cast<int>(scattered.size()), width * height);
    // Sorting makes the comparison independent of where the tiles fell, yet still catches a number
    // that is missing or dealt twice.
    std::sort(dealt.begin(), dealt.end());
    std::sort(scattered.begin(), scattered.end());
    EXPECT_EQ(dealt, scattered) << "every dealt number is scattered once";
    EXPECT_EQ(s.Result, Rating::None);
}

TEST(NewGame, EveryDealHasNegatedSumCluesAndEveryTileOutsideTheFrame) {
    Random random(2026);
    for (int16_t number = 0; number < 14; ++number) {
        for (int16_t size = 0; size < 7; ++size) {
            BoardState s;
            // Width and height positions add up to 6, which runs through the shapes from 2 by 8 to
            // 8 by 2.
            NewGame(s, {0, number, size, static_cast<int16_t>(6 - size)}, random);
            bool allZero = true;
            for (int y = s.AreaY1; y <= s.AreaY2; ++y) {
                for (int x = s.AreaX1; x <= s.AreaX2; ++x)
                    allZero = allZero && s.Ans(x, y) == 0;
            }
            if (allZero) continue;  // solved at once; checked on its own below
            SCOPED_TRACE(::testing::Message() << "number " << number << " size " << size);
            ExpectSoundDeal(s, NumberRangeAt(number));
        }
    }
}

TEST(NewGame, ADealOfOnlyZerosIsSolvedAndRatedPerfectAtOnce) {
    // The script covers the four numbers, 0.24 * 4 = 0.96 still giving 0, and the seeded generator
    // supplies the cells for scattering.
    ScriptedRandom random({0.0, 0.1, 0.2, 0.24}, Random(5));  // all below 1/4: "0-3" gives 0
    BoardState s;
    NewGame(s, {0, 0, 0, 0}, random);
    EXPECT_EQ(s.Result, Rating::Perfect);
    int tiles = 0;
    for (int y = 0; y < kBoardCells; ++y) {
        for (int x = 0; x < kBoardCells; ++x) {
            if (s.Kind(x, y) != Tile) continue;
            ++tiles;
            EXPECT_FALSE(s.IsOutsideArea(x, y)) << x << "," << y;
            EXPECT_EQ(s.Num(x, y), 0);
        }
    }
    EXPECT_EQ(tiles, 4);
}

TEST(NewGame, ReplacesTheWholePreviousBoard) {
    Random random(99);
    BoardState s;
    // The 8 by 8 deal comes first because its frame spans 2 to 11. Anything it left behind would
    // lie outside the later 5 to 8 frame, where only tiles and Floor pass. Numbers start at 1
    // here, so neither deal can come out solved.
    NewGame(s, {0, 13, 6, 6}, random);
    NewGame(s, {0, 13, 0, 0}, random);
    ExpectSoundDeal(s, NumberRangeAt(13));
}

}  // namespace
}  // namespace tessaly
