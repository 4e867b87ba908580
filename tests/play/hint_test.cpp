#include "play/hint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "game/board_invariants.h"
#include "play/narration.h"
#include "play/play.h"
#include "tests/support/deals.h"
#include "tests/support/recording_surface.h"

namespace tessaly {
namespace {

using enum CellKind;

// Every tile of the board by number, the held one too.
std::array<int, 10> TilesOf(const BoardState& s) {
    std::array<int, 10> tiles{};
    for (int y = 0; y < kBoardCells; ++y) {
        for (int x = 0; x < kBoardCells; ++x) {
            if (s.Kind(x, y) == Tile) ++tiles[static_cast<size_t>(s.Num(x, y))];
        }
    }
    if (s.Held) ++tiles[static_cast<size_t>(*s.Held)];
    return tiles;
}

// A step keeps every tile the game holds; one that solves the board keeps at least those the
// area then shows (the tidy-up takes those left outside and puts 0s in the empty cells).
::testing::AssertionResult TilesKept(const BoardState& before, const BoardState& after) {
    const std::array<int, 10> was = TilesOf(before);
    const std::array<int, 10> now = TilesOf(after);
    if (after.Result == Rating::None) {
        if (was == now) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the tiles changed on an unsolved board";
    }
    for (size_t n = 1; n < 10; ++n) {
        if (now[n] > was[n]) return ::testing::AssertionFailure() << "a tile " << n << " more";
    }
    for (int y = 0; y < kBoardCells; ++y) {
        for (int x = 0; x < kBoardCells; ++x) {
            if (after.IsOutsideArea(x, y) && after.Kind(x, y) == Tile)
                return ::testing::AssertionFailure() << "a tile left beside the solved board";
        }
    }
    return ::testing::AssertionSuccess();
}

// The lists of a 2 x 2 area with numbers "0-3", and the draws of its deal of rows "0 1" and
// "1 0", the tiles 0 1 1 0 parked on (0..3, 0).
constexpr Settings kTwoByTwoZeroToThree{0, 0, 0, 0};
test::ScriptedRandom ZeroOneOneZeroDraws() {
    using test::Pick;
    return test::ScriptedRandom({Pick(0, 4), Pick(1, 4), Pick(1, 4), Pick(0, 4),  //
                                 Pick(0, 14), Pick(0, 14), Pick(1, 14), Pick(0, 14), Pick(2, 14),
                                 Pick(0, 14), Pick(3, 14), Pick(0, 14)});
}

// The 2 x 2 board of rows "1 2" and "2 1" ("1-3"): play area (6..7, 6..7), tiles 1 2 2 1 parked
// on (0..3, 0), the board with the focus.
class HintPlay : public ::testing::Test {
  protected:
    HintPlay() : play(surface, random) {
        test::ScriptedRandom script = test::OneTwoTwoOneDraws();
        play.game.Start(test::kTwoByTwoOneToThree, script);
        BoardFocus(play, true);
    }

    void StartZeroOneOneZero() {
        test::ScriptedRandom script = ZeroOneOneZeroDraws();
        play.game.Start(kTwoByTwoZeroToThree, script);
        play.cursor = {};
        BoardFocus(play, true);
    }

    // Hints until the board is rated, each checked to be one step that keeps the tiles; the
    // cells each hint brought a tile to, in turn.
    std::vector<Cell> HintToTheEnd(int most) {
        std::vector<Cell> to;
        while (s.Result == Rating::None && static_cast<int>(to.size()) < most) {
            const BoardState before = s;
            const size_t steps = play.game.UndoSteps();
            EXPECT_TRUE(Hint(play)) << "hint " << to.size();
            EXPECT_EQ(play.game.UndoSteps(), steps + 1);
            EXPECT_TRUE(TilesKept(before, s));
            to.push_back(play.cursor.At);
        }
        return to;
    }

    void Move(int fx, int fy, int tx, int ty) {
        ASSERT_NE(play.game.Lift(fx, fy), Change::None);
        ASSERT_NE(play.game.Drop(tx, ty), Change::None);
    }
    // The board as undo keeps it: no tile in hand.
    Snapshot Now() const { return {s, play.game.Lists}; }
    // What the picture shows is the board as it stands, and presenting again draws nothing.
    void ExpectShown() {
        EXPECT_EQ(play.shown.DrawnKind, s.Kind);
        EXPECT_EQ(play.shown.DrawnNum, s.Num);
        surface.calls.clear();
        Present(play);
        EXPECT_TRUE(surface.calls.empty());
    }

    test::RecordingSurface surface;
    Random random{5};
    Play play;
    BoardState& s = play.game.State;
};

TEST_F(HintPlay, MovesOneTileAsOneStepAndTheCursorGoesWhereItWent) {
    const Snapshot dealt = Now();
    // Into the empty area: the first cell in reading order gets the 1 nearest to it.
    ASSERT_TRUE(Hint(play));
    EXPECT_EQ(s.Kind(3, 0), Floor);
    EXPECT_EQ(s.Kind(6, 6), Tile);
    EXPECT_EQ(s.Num(6, 6), 1);
    EXPECT_EQ(play.game.UndoSteps(), 1u);
    EXPECT_EQ(play.cursor.At, (Cell{6, 6}));
    EXPECT_TRUE(play.cursor.Visible());
    EXPECT_EQ(play.shown.Ring, (Cell{6, 6}));
    ExpectShown();
    ASSERT_TRUE(Undo(play));
    EXPECT_EQ(Now(), dealt);

    // Both 2s in the top row: a wrong tile goes out first, to the floor nearest to it.
    Move(1, 0, 6, 6);
    Move(2, 0, 7, 6);
    ASSERT_TRUE(Hint(play));
    EXPECT_EQ(s.Kind(6, 6), Hole);
    EXPECT_EQ(s.Kind(6, 4), Tile);
    EXPECT_EQ(s.Num(6, 4), 2);
    EXPECT_EQ(play.cursor.At, (Cell{6, 4}));
    ExpectShown();
}

TEST_F(HintPlay, RatesABoardWhoseLinesAreMetThoughItIsNotRated) {
    // Both 1s placed: Perfect!!, the empty cells given 0 tiles. The 0 on (6, 6) lifted and put
    // down on the floor: every tally 0, and the board unrated.
    StartZeroOneOneZero();
    Move(1, 0, 7, 6);
    Move(2, 0, 6, 7);
    ASSERT_EQ(s.Result, Rating::Perfect);
    Move(6, 6, 0, 0);
    ASSERT_EQ(s.Result, Rating::None);
    for (const Cell tally : {Cell{8, 6}, Cell{8, 7}, Cell{6, 8}, Cell{7, 8}})
        ASSERT_EQ(s.Num(tally.X, tally.Y), 0);
    const Snapshot unrated = Now();
    const BoardState before = s;

    // The 0 goes back into its cell, whose check rates the board, as one step undo takes back.
    ASSERT_TRUE(Hint(play));
    EXPECT_EQ(s.Result, Rating::Perfect);
    EXPECT_EQ(s.Kind(0, 0), Floor);
    EXPECT_EQ(s.Kind(6, 6), Tile);
    EXPECT_EQ(play.cursor.At, (Cell{6, 6}));
    EXPECT_TRUE(TilesKept(before, s));
    ExpectShown();
    EXPECT_FALSE(Hint(play));
    ASSERT_TRUE(Undo(play));
    EXPECT_EQ(Now(), unrated);

    // With the 0 in hand, the hint puts it back on the floor first, then into the cell.
    ASSERT_NE(play.game.Lift(0, 0), Change::None);
    ASSERT_TRUE(Hint(play));
    EXPECT_EQ(s.Result, Rating::Perfect);
    EXPECT_FALSE(s.Held.has_value());
}

TEST_F(HintPlay, OnAZeroToThreeDealHintsPassTheCellsThatWantZero) {
    // The first empty cell wants 0: the first hint brings the 1 nearest to (7, 6), the second
    // the other 1, and their check fills the 0s.
    StartZeroOneOneZero();
    EXPECT_EQ(HintToTheEnd(4), (std::vector<Cell>{{7, 6}, {6, 7}}));
    EXPECT_EQ(s.Result, Rating::Perfect);
    EXPECT_EQ(s.Kind(2, 0), Floor);
    EXPECT_EQ(s.Kind(1, 0), Floor);
}

TEST_F(HintPlay, HintsToTheEndKeepAnArrangementOtherThanTheDealt) {
    // A 2 where the dealt answer has a 1: the hints keep it and lead to 2 1 / 1 2, CLEAR!!.
    Move(1, 0, 6, 6);
    const std::vector<Cell> to = HintToTheEnd(4);
    EXPECT_EQ(to.size(), 3u);
    EXPECT_EQ(s.Result, Rating::Cleared);
    EXPECT_EQ(s.Num(6, 6), 2);
    EXPECT_EQ(s.Num(7, 6), 1);
    EXPECT_EQ(s.Num(6, 7), 1);
    EXPECT_EQ(s.Num(7, 7), 2);
    EXPECT_EQ(std::count(to.begin(), to.end(), Cell{6, 6}), 0) << "the kept 2 never moved";
}

TEST_F(HintPlay, ATileWhoseLiftSolvesTheBoardIsNotLeftBesideIt) {
    // A 2 carried through a deal of 0 1 / 1 0 and put on (6, 6), which wants 0, then both 1s
    // in place: taking the 2 off solves the board. The hint takes it off in one step, and the
    // check that rates the board tidies it away with the rest.
    StartZeroOneOneZero();
    test::Place(s, 5, 0, 2);
    Move(5, 0, 6, 6);
    Move(1, 0, 7, 6);
    Move(2, 0, 6, 7);
    ASSERT_EQ(s.Result, Rating::None);
    const Snapshot before = Now();
    const BoardState board = s;

    ASSERT_TRUE(Hint(play));
    EXPECT_EQ(s.Result, Rating::Perfect);
    EXPECT_TRUE(TilesKept(board, s));
    EXPECT_EQ(s.Num(6, 6), 0);
    EXPECT_EQ(play.cursor.At, (Cell{6, 6}));
    ExpectShown();
    ASSERT_TRUE(Undo(play));
    EXPECT_EQ(Now(), before);
}

TEST_F(HintPlay, PutsAHeldTileDownFirst) {
    const struct {
        const char* name;
        std::function<void()> hold;
        bool moves;       // whether the hint changes the board
        Cell cursor;      // where the cursor then stands
        size_t newSteps;  // besides those of `hold`
    } cases[] = {
        {"lifted by the keys and carried: back in its cell, then the hint",
         [&] {
             play.cursor.At = {1, 0};
             play.cursor.Placed = true;
             BoardKeyPress(play, BoardKey::Space);  // shows the cursor
             BoardKeyPress(play, BoardKey::Space);
             BoardKeyPress(play, BoardKey::Down);
         },
         true,
         {6, 6},
         1},
        // Where undo would put it back: no step of its own.
        {"carried through a deal that took its cell: down on the floor nearest to it, and no more",
         [&] {
             ASSERT_NE(play.game.Lift(0, 0), Change::None);
             test::ScriptedRandom script = test::OneTwoTwoOneDraws();
             play.game.DealWith(test::kTwoByTwoOneToThree, script);
         },
         true,
         {0, 1},
         0},
        {"carried through a deal onto a board with no free floor: it stays held",
         [&] {
             ASSERT_NE(play.game.Lift(0, 0), Change::None);
             test::ScriptedRandom script = test::OneTwoTwoOneDraws();
             play.game.DealWith(test::kTwoByTwoOneToThree, script);
             for (int i = 0; i < kBoardCells * kBoardCells; ++i) {
                 if (s.Kind(i % kBoardCells, i / kBoardCells) == Floor)
                     test::Place(s, i % kBoardCells, i / kBoardCells, 0);
             }
         },
         false,
         {6, 6},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScriptedRandom script = test::OneTwoTwoOneDraws();
        play.game.Start(test::kTwoByTwoOneToThree, script);
        play.cursor = {};
        BoardFocus(play, true);
        ASSERT_NO_FATAL_FAILURE(c.hold());
        ASSERT_TRUE(s.Held.has_value());
        const BoardState holding = s;
        const size_t steps = play.game.UndoSteps();

        EXPECT_EQ(Hint(play), c.moves);
        EXPECT_EQ(play.game.UndoSteps(), steps + c.newSteps);
        if (!c.moves) {
            EXPECT_EQ(s, holding);
            continue;
        }
        EXPECT_FALSE(s.Held.has_value());
        EXPECT_EQ(play.cursor.At, c.cursor);
        EXPECT_EQ(s.Kind(c.cursor.X, c.cursor.Y), Tile);
        EXPECT_TRUE(MeetsBoardInvariants(s));
        EXPECT_EQ(TilesHeld(s), TilesHeld(holding));
        ExpectShown();
        // Undo takes back the last step alone: the hint, or the deal the tile was carried
        // through; no tile goes with it.
        const BoardState hinted = s;
        ASSERT_TRUE(Undo(play));
        EXPECT_FALSE(s.Held.has_value());
        EXPECT_EQ(play.game.UndoSteps(), steps + c.newSteps - 1);
        ASSERT_TRUE(Redo(play));
        EXPECT_EQ(s, hinted);
    }
}

TEST_F(HintPlay, NothingOnASolvedBoard) {
    Move(0, 0, 6, 6);
    Move(1, 0, 7, 6);
    Move(2, 0, 6, 7);
    Move(3, 0, 7, 7);
    ASSERT_EQ(s.Result, Rating::Perfect);
    const BoardState solved = s;
    const BoardCursor cursor = play.cursor;
    EXPECT_FALSE(Hint(play));
    EXPECT_FALSE(CanSolve(play));
    EXPECT_FALSE(SolveBoard(play));
    EXPECT_EQ(s, solved);
    EXPECT_EQ(play.cursor.At, cursor.At);
    EXPECT_EQ(play.game.UndoSteps(), 4u);
}

TEST_F(HintPlay, SolveIsOneStepThatUndoTakesBackExactly) {
    const struct {
        const char* name;
        std::function<void()> play;
        Rating rating;
    } cases[] = {
        {"from the empty area", [] {}, Rating::Perfect},
        {"keeping a 2 where the dealt answer has a 1", [&] { Move(1, 0, 6, 6); }, Rating::Cleared},
        {"with a tile in hand, put back first",
         [&] { ASSERT_NE(play.game.Lift(3, 0), Change::None); }, Rating::Perfect},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScriptedRandom script = test::OneTwoTwoOneDraws();
        play.game.Start(test::kTwoByTwoOneToThree, script);
        ASSERT_NO_FATAL_FAILURE(c.play());
        BoardState before = s;
        if (before.Held) {
            ASSERT_NE(PutBack(before), Change::None);
        }
        const size_t steps = play.game.UndoSteps();

        ASSERT_TRUE(CanSolve(play));
        ASSERT_TRUE(SolveBoard(play));
        EXPECT_EQ(s.Result, c.rating);
        EXPECT_EQ(play.game.UndoSteps(), steps + 1);
        ExpectShown();
        const BoardState solved = s;
        ASSERT_TRUE(Undo(play));
        EXPECT_EQ(s, before);
        ASSERT_TRUE(Redo(play));
        EXPECT_EQ(s, solved);
    }
}

TEST_F(HintPlay, AHintAndASolveAreSaidAsWhatTheyDid) {
    const auto said = [&](Operation operation, const std::function<void()>& step) {
        const Heard before{s, play.game.Lists};
        step();
        return Narrate(operation, before, s, play.game.Lists, play.cursor.At);
    };
    EXPECT_EQ(said(Operation::Hint, [&] { Hint(play); }),
              "hint: tile 1 on row 1, column 1, row 1: 2 to go, column 1: 2 to go");
    Move(0, 0, 7, 6);
    EXPECT_EQ(said(Operation::Hint, [&] { Hint(play); }),
              "hint: tile 1 off row 1, column 2, row 1: 2 to go, column 2: 3 to go");
    // The solution's tiles one by one would bury the result.
    EXPECT_EQ(said(Operation::Solve, [&] { SolveBoard(play); }), "solved, Perfect!!");
    EXPECT_EQ(said(Operation::Hint, [&] { Hint(play); }), "");
}

// Hints, one after another, from random positions of every size up to 5 x 5 and both kinds of
// range: each moves one tile as one step, and they end on a solved board, without ever taking
// out a tile they brought in.
TEST_F(HintPlay, RepeatedHintsSolveTheBoardFromAnyPosition) {
    Random positions(77);
    const auto draw = [&](int count) { return static_cast<int>(positions.Next() * count); };
    for (int round = 0; round < 60; ++round) {
        const Settings lists{0, static_cast<int16_t>(round % 2 == 0 ? 6 : 13),
                             static_cast<int16_t>(draw(4)), static_cast<int16_t>(draw(4))};
        SCOPED_TRACE(testing::Message() << "round " << round);
        DealWith(play, lists);
        int placed = 0;
        for (int k = draw(12); k > 0 && s.Result == Rating::None; --k) {
            const int from = draw(kBoardCells * kBoardCells);
            const int to = draw(kBoardCells * kBoardCells);
            if (s.Kind(from % kBoardCells, from / kBoardCells) != Tile ||
                !s.IsOutsideArea(from % kBoardCells, from / kBoardCells) ||
                s.Kind(to % kBoardCells, to / kBoardCells) != Hole)
                continue;
            Move(from % kBoardCells, from / kBoardCells, to % kBoardCells, to / kBoardCells);
            ++placed;
        }
        const int cells = (s.AreaX2 - s.AreaX1 + 1) * (s.AreaY2 - s.AreaY1 + 1);
        Grid<bool> broughtIn;
        int hints = 0;
        while (s.Result == Rating::None && hints <= placed + cells) {
            const size_t steps = play.game.UndoSteps();
            const BoardState before = s;
            ASSERT_TRUE(Hint(play)) << "hint " << hints;
            ASSERT_TRUE(TilesKept(before, s)) << "hint " << hints;
            ASSERT_EQ(play.game.UndoSteps(), steps + 1);
            ASSERT_FALSE(s.Held.has_value());
            const Cell at = play.cursor.At;
            ASSERT_EQ(s.Kind(at.X, at.Y), Tile) << "the cursor on the tile moved";
            if (!s.IsOutsideArea(at.X, at.Y)) broughtIn(at.X, at.Y) = true;
            for (int y = s.AreaY1; y <= s.AreaY2; ++y) {
                for (int x = s.AreaX1; x <= s.AreaX2; ++x)
                    ASSERT_TRUE(!broughtIn(x, y) || s.Kind(x, y) == Tile) << x << "," << y;
            }
            ++hints;
        }
        EXPECT_NE(s.Result, Rating::None) << hints << " hints from " << placed << " placed";
        EXPECT_FALSE(Hint(play));
    }
}

}  // namespace
}  // namespace tessaly
