#include "play/hint.h"

#include <gtest/gtest.h>

#include <functional>

#include "game/board_invariants.h"
#include "play/narration.h"
#include "play/play.h"
#include "tests/support/deals.h"
#include "tests/support/recording_surface.h"

namespace tessaly {
namespace {

using enum CellKind;

// The 2 x 2 board of rows "1 2" and "2 1" ("1-3"): play area (6..7, 6..7), tiles 1 2 2 1 parked
// on (0..3, 0), the board with the focus.
class HintPlay : public ::testing::Test {
  protected:
    HintPlay() : play(surface, random) {
        test::ScriptedRandom script = test::OneTwoTwoOneDraws();
        play.game.Start(test::kTwoByTwoOneToThree, script);
        BoardFocus(play, true);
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
            ASSERT_TRUE(Hint(play)) << "hint " << hints;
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
