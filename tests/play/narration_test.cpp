#include "play/narration.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/game.h"
#include "platform/random.h"
#include "tests/support/deals.h"
#include "tests/support/scripted_random.h"

namespace tessaly {
namespace {

// The 2 x 2 game of rows "1 2" / "2 1" ("1-3"): play area (6..7, 6..7), tiles 1 2 2 1 parked
// on (0..3, 0).
class Narration : public ::testing::Test {
  protected:
    Narration() {
        test::ScriptedRandom script = test::OneTwoTwoOneDraws();
        game.Start(test::kTwoByTwoOneToThree, script);
    }

    // What is said for `operation` done by `step`.
    std::string Said(Operation operation, const std::function<Change()>& step,
                     std::optional<Cell> cursor = std::nullopt) {
        const GameBefore before{game.State(), game.Lists()};
        const Change change = step();
        return Narrate(Reported(operation, change, before, game.State()), game.State(),
                       game.Lists(), cursor);
    }
    // The drop of a tile lifted from (fx, fy).
    std::string Move(int fx, int fy, int tx, int ty) {
        game.Lift(fx, fy);
        return Said(Operation::Space, [&] { return game.Drop(tx, ty); });
    }

    Game game;
};

TEST_F(Narration, AWholeGameIsToldStepByStep) {
    const auto lift = [&](int x, int y) { return [&, x, y] { return game.Lift(x, y); }; };
    const auto drop = [&](int x, int y) { return [&, x, y] { return game.Drop(x, y); }; };
    EXPECT_EQ(Said(Operation::Space, lift(0, 0)), "holding tile 1");
    EXPECT_EQ(Said(Operation::Space, drop(1, 0), Cell{1, 0}), "tile 1 stays held: tile 2");
    EXPECT_EQ(Said(Operation::Space, drop(6, 6)),
              "tile 1 on row 1, column 1, row 1: 2 to go, column 1: 2 to go");
    EXPECT_EQ(Move(1, 0, 7, 6), "tile 2 on row 1, column 2, row 1 adds up, column 2: 1 to go");
    EXPECT_EQ(Said(Operation::Other, lift(6, 6)),
              "holding tile 1, tile 1 off row 1, column 1, row 1: 1 to go, column 1: 3 to go");
    EXPECT_EQ(Said(Operation::Other, [&] { return game.PutBack(); }),
              "tile 1 on row 1, column 1, row 1 adds up, column 1: 2 to go");
    // Dropped outside, it lies on the floor; put back there, it is back.
    EXPECT_EQ(Move(2, 0, 4, 0), "tile 2 on the floor");
    game.Lift(4, 0);
    EXPECT_EQ(Said(Operation::Other, [&] { return game.PutBack(); }), "tile 2 put back");
    EXPECT_EQ(Move(4, 0, 6, 7), "tile 2 on row 2, column 1, row 2: 1 to go, column 1 adds up");
    EXPECT_EQ(Move(3, 0, 7, 7), "tile 1 on row 2, column 2, Perfect!!");

    EXPECT_EQ(Said(Operation::Undo, [&] { return game.Undo(); }),
              "undone: tile 1 off row 2, column 2, row 2: 1 to go, column 2: 1 to go");
    EXPECT_EQ(Said(Operation::Redo, [&] { return game.Redo(); }),
              "redone: tile 1 on row 2, column 2, Perfect!!");
}

// The drop that solves a board says its own tile and the rating: the 0 tiles the solve puts in
// the empty cells, and the parked ones it clears away, are no move of the player's.
TEST_F(Narration, ASolveThatFillsEmptyCellsWithZeroTilesSaysTheDropAndTheRating) {
    // Rows "0 2" and "1 0" ("0-3"): the 2 and the 1 solve it, the 0s parked outside go.
    test::ScriptedRandom zeros({test::Pick(0, 4), test::Pick(2, 4), test::Pick(1, 4),
                                test::Pick(0, 4), test::Pick(0, 14), test::Pick(0, 14),
                                test::Pick(1, 14), test::Pick(0, 14), test::Pick(2, 14),
                                test::Pick(0, 14), test::Pick(3, 14), test::Pick(0, 14)});
    game.Start({0, 0, 0, 0}, zeros);
    EXPECT_EQ(Move(1, 0, 7, 6), "tile 2 on row 1, column 2, row 1 adds up, column 2 adds up");
    EXPECT_EQ(Move(2, 0, 6, 7), "tile 1 on row 2, column 1, Perfect!!");
    ASSERT_EQ(game.State().Kind(6, 6), CellKind::Tile) << "the solve filled the empty cell";
    ASSERT_EQ(game.State().Kind(0, 0), CellKind::Floor) << "and cleared the parked 0 away";
}

TEST_F(Narration, DealsTileSetsAndNothingDone) {
    Random random(21);
    EXPECT_EQ(Said(Operation::ListDeal,
                   [&] {
                       return game.DealWith({0, 9, 2, 0}, random);
                   }),
              "new puzzle, 4 by 2, numbers 1-5");
    EXPECT_EQ(Said(Operation::Undo, [&] { return game.Undo(); }),
              "undone: puzzle 2 by 2, numbers 1-3");
    EXPECT_EQ(Said(Operation::TileSet,
                   [&] {
                       game.ChooseTileSet(1);
                       return Change::Cells;
                   }),
              "tile set B");
    // A key that changed nothing, a refused drop without a cursor and an undo with nothing to
    // undo say nothing.
    EXPECT_EQ(Said(Operation::Other, [] { return Change::None; }), "");
    EXPECT_EQ(Said(Operation::Redo, [&] { return game.Redo(); }),
              "redone: puzzle 4 by 2, numbers 1-5");
    EXPECT_EQ(Said(Operation::Redo, [&] { return game.Redo(); }), "");
}

// The keys that tell or find say what is held and how many tiles lie outside (one of a plural
// form), the cursor's own cell with its place, or that nothing was found; none changes the board.
TEST_F(Narration, TheKeysThatTellOrFindSayWhatIsHeldTheCellOrThatNoneWasFound) {
    const auto said = [&](Operation operation, std::optional<Cell> cursor = std::nullopt) {
        return Said(
            operation, [] { return Change::None; }, cursor);
    };
    EXPECT_EQ(said(Operation::Tell), "no tile held, 4 tiles outside the play area");
    EXPECT_EQ(said(Operation::Here, Cell{1, 0}),
              "tile 2, 6 rows above, 5 columns left of the play area");
    EXPECT_EQ(said(Operation::NoLooseTile), "no tile outside the play area");
    EXPECT_EQ(said(Operation::NoEmptyCell), "no empty cell in the play area");
    game.Lift(1, 0);
    EXPECT_EQ(said(Operation::Tell), "holding tile 2, 3 tiles outside the play area");
    game.Drop(6, 6);
    game.Lift(0, 0);
    game.Drop(7, 6);
    game.Lift(2, 0);
    game.Drop(6, 7);
    EXPECT_EQ(said(Operation::Tell), "no tile held, 1 tile outside the play area");
}

TEST_F(Narration, TooManyInALineIsSaid) {
    BoardState s = game.State();
    test::Place(s, 6, 6, 3);
    game.Restore(s, game.Lists());
    EXPECT_EQ(RowWords(game.State(), 1), "row 1 adds up");
    EXPECT_EQ(ColumnWords(game.State(), 1), "column 1 adds up");
    test::Place(s, 7, 6, 2);
    game.Restore(s, game.Lists());
    EXPECT_EQ(RowWords(game.State(), 1), "row 1: 2 too many");
}

// The play area (6..7, 6..7) counts every cell: its own rows and columns, the lines of its frame,
// and past its edges the row or column a cell shares with it, or how far off it lies.
TEST(CellPlace, NamesThePlayAreasRowsAndColumnsAndTheLinesOfItsFrame) {
    const BoardState s = test::DealOneTwoTwoOne();
    const struct {
        int x, y;
        const char* place;
    } cases[] = {
        {6, 6, "row 1, column 1"},
        {7, 7, "row 2, column 2"},
        {5, 7, "row 2"},
        {8, 6, "row 1"},
        {7, 5, "column 2"},
        {6, 8, "column 1"},
        {5, 5, "1 row above, 1 column left of the play area"},  // the frame's corner
        {0, 0, "6 rows above, 6 columns left of the play area"},
        {13, 13, "6 rows below, 6 columns right of the play area"},
        {9, 6, "row 1, 2 columns right of the play area"},
        {0, 7, "row 2, 6 columns left of the play area"},
        {6, 3, "3 rows above the play area, column 1"},
        {7, 9, "2 rows below the play area, column 2"},
        {7, 4, "2 rows above the play area, column 2"},
        {8, 4, "2 rows above, 1 column right of the play area"},  // above the tally's corner
    };
    for (const auto& c : cases)
        EXPECT_EQ(CellPlace(s, c.x, c.y), c.place) << c.x << ", " << c.y;
}

}  // namespace
}  // namespace tessaly
