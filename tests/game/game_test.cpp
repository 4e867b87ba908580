#include "game/game.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "game/board_invariants.h"
#include "tests/support/deals.h"
#include "tests/support/tile_ledger.h"

namespace tessaly {
namespace {

using enum CellKind;
using test::OneTwoTwoOneDraws;
using test::Pick;
using test::ScriptedRandom;

// A game started on the 2 x 2 deal of rows "1 2" / "2 1", tiles parked on (0..3, 0); later
// deals draw from a seeded generator.
class GameTest : public ::testing::Test {
  protected:
    GameTest() {
        ScriptedRandom script = OneTwoTwoOneDraws();
        game.Start(test::kTwoByTwoOneToThree, script);
    }

    void Move(int fromX, int fromY, int toX, int toY) {
        ASSERT_NE(game.Lift(fromX, fromY), Change::None) << fromX << "," << fromY;
        ASSERT_NE(game.Drop(toX, toY), Change::None) << toX << "," << toY;
    }
    Snapshot Now() const { return {game.State(), game.Lists()}; }

    Game game;
    Random random{21};
};

TEST_F(GameTest, EveryStepUndoesToTheStartAndRedoesToTheEnd) {
    std::vector<Snapshot> states{Now()};
    const auto step = [&](auto&& make) {
        make();
        states.push_back(Now());
    };
    step([&] { Move(0, 0, 6, 6); });
    step([&] { Move(1, 0, 12, 3); });  // parked elsewhere
    step([&] { game.DealWith({0, 0, 1, 0}, random); });
    step([&] { game.Deal(random); });
    step([&] {
        for (int i = 0; i < 196; ++i) {
            if (game.State().Kind(i % 14, i / 14) == Tile) {
                Move(i % 14, i / 14, game.State().AreaX1, game.State().AreaY1);
                return;
            }
        }
    });
    ASSERT_EQ(game.UndoSteps(), states.size() - 1);

    for (size_t i = states.size() - 1; i > 0; --i) {
        ASSERT_EQ(game.Undo(), Change::Checked) << "undo to " << i - 1;
        EXPECT_EQ(Now(), states[i - 1]) << "undo to " << i - 1;
    }
    EXPECT_EQ(game.Undo(), Change::None) << "the start of the run is the end of the history";
    EXPECT_EQ(Now(), states[0]);
    for (size_t i = 1; i < states.size(); ++i) {
        ASSERT_EQ(game.Redo(), Change::Checked) << "redo to " << i;
        EXPECT_EQ(Now(), states[i]) << "redo to " << i;
    }
    EXPECT_EQ(game.Redo(), Change::None);
}

TEST_F(GameTest, UndoingADealBringsBackTheBoardAndItsListsButKeepsTheTileSet) {
    Move(0, 0, 6, 6);
    Move(1, 0, 7, 6);
    Move(2, 0, 6, 7);
    Move(3, 0, 7, 7);
    ASSERT_EQ(game.State().Result, Rating::Perfect);
    const Snapshot solved = Now();

    game.DealWith({0, 13, 6, 6}, random);  // a choice of "8" in the width list... and height
    ASSERT_EQ(game.State().AreaX1, 3);
    game.ChooseTileSet(4);
    EXPECT_EQ(game.UndoSteps(), 5u) << "a tile set is no step";

    EXPECT_EQ(game.Undo(), Change::Checked);
    EXPECT_EQ(game.Lists(), (Settings{4, 7, 0, 0}));
    EXPECT_EQ(game.State().Theme, 4);
    Snapshot back = Now();
    back.Board.Theme = solved.Board.Theme;
    back.Lists.TileSet = solved.Lists.TileSet;
    EXPECT_EQ(back, solved) << "answer, tallies, rating and all";
    EXPECT_EQ(game.State().Result, Rating::Perfect) << "the banner comes back with it";
}

TEST_F(GameTest, LiftingAndDroppingOnTheSameCellIsNoStep) {
    Move(0, 0, 6, 6);
    const Snapshot before = Now();
    Move(6, 6, 6, 6);
    Move(1, 0, 1, 0);
    EXPECT_EQ(Now(), before);
    EXPECT_EQ(game.UndoSteps(), 1u);
}

TEST_F(GameTest, UndoWithATileHeldOnlyPutsItBack) {
    Move(0, 0, 6, 6);
    const Snapshot before = Now();
    ASSERT_EQ(game.Lift(1, 0), Change::Checked);
    EXPECT_EQ(game.Undo(), Change::Cells);
    EXPECT_EQ(Now(), before) << "back where it was lifted from, and nothing undone";
    EXPECT_EQ(game.UndoSteps(), 1u);
}

// The fixture's deal made again while its 1 from (0, 0) is held puts another 1 on (0, 0): the tile
// in hand, put back, goes to (0, 1), the free floor nearest to its cell. It is never lost: not
// when it is put back, in whatever way, and not when its drop elsewhere is undone.
TEST_F(GameTest, ATileCarriedThroughADealThatTookItsCellIsNeverLost) {
    const Snapshot dealt = Now();
    const auto carry = [&] {
        ScriptedRandom script = OneTwoTwoOneDraws();
        game.Start(test::kTwoByTwoOneToThree, script);
        ASSERT_EQ(game.Lift(0, 0), Change::Checked);
        ScriptedRandom again = OneTwoTwoOneDraws();
        game.DealWith(test::kTwoByTwoOneToThree, again);
        ASSERT_EQ(game.State().Held, 1);
        ASSERT_EQ(game.State().Kind(0, 0), Tile);
        ASSERT_EQ(TilesHeld(game.State()), 5);
    };
    const auto expectParked = [&] {
        EXPECT_FALSE(game.State().Held.has_value());
        EXPECT_EQ(game.State().Kind(0, 1), Tile);
        EXPECT_EQ(game.State().Num(0, 1), 1);
        EXPECT_EQ(TilesHeld(game.State()), 5);
    };

    const struct {
        const char* name;
        std::function<Change()> putBack;
    } ways[] = {
        {"put back", [&] { return game.PutBack(); }},
        {"undo", [&] { return game.Undo(); }},
        {"redo", [&] { return game.Redo(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        ASSERT_NO_FATAL_FAILURE(carry());
        EXPECT_EQ(way.putBack(), Change::Cells);
        expectParked();
        EXPECT_EQ(game.UndoSteps(), 1u) << "where a put-back puts it is no step: the deal is";
        ASSERT_EQ(game.Undo(), Change::Checked);
        EXPECT_EQ(Now(), dealt) << "the old board, the tile back in its cell";
        ASSERT_EQ(game.Redo(), Change::Checked);
        expectParked();
    }

    // Dropped elsewhere, then undone: the tile goes back where putting it back puts it.
    ASSERT_NO_FATAL_FAILURE(carry());
    ASSERT_EQ(game.Drop(12, 12), Change::Cells);
    const Snapshot dropped = Now();
    ASSERT_EQ(game.Undo(), Change::Checked);
    expectParked();
    EXPECT_EQ(game.State().Kind(12, 12), Floor);
    ASSERT_EQ(game.Undo(), Change::Checked);
    EXPECT_EQ(Now(), dealt);
    ASSERT_EQ(game.Redo(), Change::Checked);
    expectParked();
    ASSERT_EQ(game.Redo(), Change::Checked);
    EXPECT_EQ(Now(), dropped);
    EXPECT_EQ(TilesHeld(game.State()), 5);
}

// Held through a deal that left its cell free, the tile goes back there; undone, the old board
// comes back with it in its cell.
TEST_F(GameTest, ATileHeldThroughADealStaysHeldAndUndoesInTwoSteps) {
    const Snapshot dealt = Now();
    ASSERT_EQ(game.Lift(0, 0), Change::Checked);
    game.Deal(random);
    ASSERT_EQ(game.State().Held, 1);
    ASSERT_EQ(game.State().Kind(0, 0), Floor);
    int freeCell = 1;
    while (game.State().Kind(freeCell % 14, freeCell / 14) != Floor)
        ++freeCell;
    ASSERT_EQ(game.Drop(freeCell % 14, freeCell / 14), Change::Cells);
    const Snapshot dropped = Now();

    ASSERT_EQ(game.Undo(), Change::Checked);
    EXPECT_EQ(game.State().Kind(0, 0), Tile) << "on the new board, where it was lifted from";
    EXPECT_EQ(game.State().Num(0, 0), 1);
    EXPECT_EQ(TilesHeld(game.State()), TilesHeld(dropped.Board));
    ASSERT_EQ(game.Undo(), Change::Checked);
    EXPECT_EQ(Now(), dealt) << "the tile back in its cell on the old board";
}

// Two states play reaches without a board check, which a check would change: undo then redo
// must bring each back exactly, not checked again.
TEST_F(GameTest, UndoThenRedoGivesBackAStateThatNoCheckMade) {
    // Rows "0 1" and "1 0" of "0-3" in the 2 x 2 area, tiles parked at (0, 0) to (3, 0).
    const auto zerosAndOnes = [] {
        return ScriptedRandom({Pick(0, 4), Pick(1, 4), Pick(1, 4), Pick(0, 4),  //
                               Pick(0, 14), Pick(0, 14), Pick(1, 14), Pick(0, 14), Pick(2, 14),
                               Pick(0, 14), Pick(3, 14), Pick(0, 14)});
    };
    // Every answer 0: the deal is solved as it is dealt.
    const auto allZeros = [] {
        return ScriptedRandom({Pick(0, 4), Pick(0, 4), Pick(0, 4), Pick(0, 4),  //
                               Pick(10, 14), Pick(0, 14), Pick(11, 14), Pick(0, 14), Pick(12, 14),
                               Pick(0, 14), Pick(13, 14), Pick(0, 14)});
    };
    const Settings zeroToThree{0, 0, 0, 0};
    const struct {
        const char* name;
        std::function<void()> play;
    } cases[] = {
        {"a 0 tile lifted off a solved board and parked: unsolved, every tally 0",
         [&] {
             ScriptedRandom script = zerosAndOnes();
             game.DealWith(zeroToThree, script);
             Move(1, 0, 7, 6);
             Move(2, 0, 6, 7);
             ASSERT_EQ(game.State().Result, Rating::Perfect);
             ASSERT_EQ(game.State().Kind(6, 6), Tile) << "the solve made the 0 tile";
             Move(6, 6, 12, 12);
             ASSERT_EQ(game.State().Result, Rating::None);
             ASSERT_EQ(game.State().Kind(6, 6), Hole);
         }},
        {"a tile carried through a deal that came out solved, then parked beside it",
         [&] {
             ASSERT_EQ(game.Lift(0, 0), Change::Checked);
             ScriptedRandom script = allZeros();
             game.DealWith(zeroToThree, script);
             ASSERT_EQ(game.State().Result, Rating::Perfect);
             ASSERT_EQ(game.Drop(12, 12), Change::Cells);
             ASSERT_EQ(game.State().Kind(12, 12), Tile);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedRandom script = test::OneTwoTwoOneDraws();
        game.Start(test::kTwoByTwoOneToThree, script);
        ASSERT_NO_FATAL_FAILURE(c.play());
        const Snapshot played = Now();
        ASSERT_EQ(game.Undo(), Change::Checked);
        EXPECT_NE(Now(), played);
        ASSERT_EQ(game.Redo(), Change::Checked);
        EXPECT_EQ(Now(), played) << "rating, tallies and every cell as they were left";
        EXPECT_EQ(game.State().Result, played.Board.Result);
        EXPECT_EQ(game.State().Kind(12, 12), Tile) << "the parked tile is still there";
    }
}

TEST_F(GameTest, ArrangingIsOneStepThatUndoAndRedoGiveBackExactly) {
    // A 2 on (6, 6) and a 1 parked on the floor: the solve keeps the 2 and rates "CLEAR!!".
    Move(1, 0, 6, 6);
    Move(0, 0, 12, 12);
    const Snapshot before = Now();
    const Solution solution = Solve(game.State());
    ASSERT_EQ(solution.Outcome, SolveOutcome::Found);
    ASSERT_EQ(game.Arrange(solution.Cells), Change::Checked);
    EXPECT_EQ(game.State().Result, Rating::Cleared);
    EXPECT_EQ(game.UndoSteps(), 3u);
    const Snapshot arranged = Now();

    ASSERT_EQ(game.Undo(), Change::Checked);
    EXPECT_EQ(Now(), before);
    ASSERT_EQ(game.Redo(), Change::Checked);
    EXPECT_EQ(Now(), arranged);
    EXPECT_EQ(game.Arrange(solution.Cells), Change::Checked);
    EXPECT_EQ(game.UndoSteps(), 3u) << "arranging a board already so is no step";
}

TEST_F(GameTest, AnArrangementTheBoardCannotTakeIsNoStep) {
    const Arrangement dealt = Solve(game.State()).Cells;
    Arrangement nine = dealt;
    nine.Num(6, 6) = 9;
    const Snapshot before = Now();
    EXPECT_EQ(game.Arrange(nine), Change::None) << "no 9 on the board";
    ASSERT_EQ(game.Lift(0, 0), Change::Checked);
    const BoardState holding = game.State();
    EXPECT_EQ(game.Arrange(dealt), Change::None) << "a tile in hand";
    EXPECT_EQ(game.State(), holding);
    ASSERT_EQ(game.PutBack(), Change::Cells);
    EXPECT_EQ(Now(), before);
    EXPECT_EQ(game.UndoSteps(), 0u);
}

TEST_F(GameTest, ANewStepDropsWhatWasUndone) {
    Move(0, 0, 6, 6);
    Move(1, 0, 7, 6);
    game.Undo();
    EXPECT_EQ(game.RedoSteps(), 1u);
    Move(2, 0, 7, 6);
    EXPECT_EQ(game.RedoSteps(), 0u);
    EXPECT_EQ(game.Redo(), Change::None);
    game.Undo();
    game.Deal(random);
    EXPECT_EQ(game.RedoSteps(), 0u) << "a deal is a step too";
}

// A game played through every operation, each followed by the tile ledger (KeepsTiles, and the
// tiles each undo and redo must bring back), with the number of tiles the game then holds.
TEST_F(GameTest, EveryOperationKeepsTheTilesTheGameHolds) {
    using test::TileOperation;
    const Arrangement dealt = Solve(game.State()).Cells;
    const struct {
        const char* name;
        TileOperation kind;
        std::function<void()> operation;
        int tiles;
    } steps[] = {
        {"the 1 of (0, 0) lifted", TileOperation::Move, [&] { game.Lift(0, 0); }, 4},
        {"the same deal again, a 1 on (0, 0)", TileOperation::Deal,
         [&] {
             ScriptedRandom again = OneTwoTwoOneDraws();
             game.DealWith(test::kTwoByTwoOneToThree, again);
         },
         5},
        {"a drop refused on a clue", TileOperation::Move, [&] { game.Drop(5, 6); }, 5},
        {"dropped on (12, 12)", TileOperation::Move, [&] { game.Drop(12, 12); }, 5},
        {"undone: on (0, 1), where it goes back", TileOperation::Undo, [&] { game.Undo(); }, 5},
        {"the deal undone", TileOperation::Undo, [&] { game.Undo(); }, 4},
        {"the deal redone", TileOperation::Redo, [&] { game.Redo(); }, 5},
        {"the drop redone", TileOperation::Redo, [&] { game.Redo(); }, 5},
        {"a tile set", TileOperation::Move, [&] { game.ChooseTileSet(2); }, 5},
        {"a 2 lifted, then put back", TileOperation::Move,
         [&] {
             game.Lift(1, 0);
             game.PutBack();
         },
         5},
        {"arranged as dealt: solved, the tile outside tidied away", TileOperation::Move,
         [&] { game.Arrange(dealt); }, 4},
        {"the 1 of (6, 6) lifted off the solved board", TileOperation::Move,
         [&] { game.Lift(6, 6); }, 4},
        {"undo while it is held: back in its hole, solved again", TileOperation::Undo,
         [&] { game.Undo(); }, 4},
        {"a deal on the solved board", TileOperation::Deal, [&] { game.DealIfSolved(random); }, 4},
        {"a deal on an unsolved one does nothing", TileOperation::Move,
         [&] { game.DealIfSolved(random); }, 4},
        {"undone", TileOperation::Undo, [&] { game.Undo(); }, 4},
        {"undone again", TileOperation::Undo, [&] { game.Undo(); }, 5},
    };
    ScriptedRandom script = OneTwoTwoOneDraws();
    game.Start(test::kTwoByTwoOneToThree, script);
    test::TileLedger ledger(game);
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_TRUE(ledger.Follow(game, step.kind, step.operation));
        EXPECT_EQ(TilesHeld(game.State()), step.tiles);
    }
}

TEST_F(GameTest, TheHistoryKeepsTheLastThousandSteps) {
    // Shuttle one tile between two Floor cells, one step each way.
    for (size_t i = 0; i < kHistorySteps + 5; ++i) {
        if (i % 2 == 0) {
            Move(0, 0, 13, 13);
        } else {
            Move(13, 13, 0, 0);
        }
    }
    EXPECT_EQ(game.UndoSteps(), kHistorySteps);
    size_t undone = 0;
    while (game.Undo() != Change::None)
        ++undone;
    EXPECT_EQ(undone, kHistorySteps);
    EXPECT_EQ(game.State().Kind(13, 13), Tile) << "the five oldest steps are gone";
}

TEST(History, RecordUndoRedoAndTheCap) {
    // With a cap of 3, recording 0 to 4 leaves 2, 3, 4. Undo(5) returns 4 and keeps 5 for redo,
    // Undo(4) returns 3, and Redo(3) returns 4 while 3 goes back to the undo side.
    History history(3);
    const auto numbered = [](int16_t n) {
        Snapshot s;
        s.Board.AreaX1 = n;
        return s;
    };
    for (int16_t n = 0; n < 5; ++n)
        history.Record(numbered(n));
    EXPECT_EQ(history.UndoSteps(), 3u);
    EXPECT_EQ(history.Undo(numbered(5)), numbered(4));
    EXPECT_EQ(history.Undo(numbered(4)), numbered(3));
    EXPECT_EQ(history.Redo(numbered(3)), numbered(4));
    EXPECT_EQ(history.Undo(numbered(4)), numbered(3));
    EXPECT_EQ(history.Undo(numbered(3)), numbered(2));
    // The 2 passed in is not stored when there is nothing to undo: the redo side stays at 5, 4, 3.
    EXPECT_EQ(history.Undo(numbered(2)), std::nullopt);
    EXPECT_EQ(history.RedoSteps(), 3u);
    history.Record(numbered(9));
    EXPECT_EQ(history.RedoSteps(), 0u);
    EXPECT_EQ(history.Redo(numbered(1)), std::nullopt);
}

}  // namespace
}  // namespace tessaly
