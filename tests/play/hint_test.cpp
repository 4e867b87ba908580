#include "play/hint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "game/board_invariants.h"
#include "game/moves.h"
#include "play/narration.h"
#include "play/play.h"
#include "tests/support/deals.h"
#include "tests/support/recording_surface.h"
#include "tests/support/shown_play.h"

namespace tessaly {
namespace {

using enum CellKind;

float Centre(int cell) {
    return static_cast<float>(cell * 32 + 16);
}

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
    HintPlay() { Start(); }

    // The deal afresh, the board with the focus and the cursor not yet shown.
    void Start(std::unique_ptr<Play> fresh = nullptr) {
        play = fresh ? std::move(fresh) : std::make_unique<Play>(random);
        picture = std::make_unique<test::ShownPicture>(surface);
        if (!play->Board().Held)
            Show(Resume(*play, test::DealOneTwoTwoOne(), test::kTwoByTwoOneToThree));
        Show(BoardFocus(*play, true));
    }
    // The deal of rows "0 1" and "1 0" ("0-3") afresh, with the focus.
    void StartZeroOneOneZero() {
        play = std::make_unique<Play>(zeroDealing);
        picture = std::make_unique<test::ShownPicture>(surface);
        Show(Begin(*play, kTwoByTwoZeroToThree));
        Show(BoardFocus(*play, true));
    }

    // Hints until the board is rated, each checked to be one step that keeps the tiles; the
    // cells each hint brought a tile to, in turn.
    std::vector<Cell> HintToTheEnd(int most) {
        std::vector<Cell> to;
        while (S().Result == Rating::None && static_cast<int>(to.size()) < most) {
            const BoardState before = S();
            const size_t steps = play->UndoSteps();
            EXPECT_TRUE(Show(Hint(*play))) << "hint " << to.size();
            EXPECT_EQ(play->UndoSteps(), steps + 1);
            EXPECT_TRUE(TilesKept(before, S()));
            to.push_back(Cursor().At());
        }
        return to;
    }

    // What an operation did, shown on the picture as the window shows it; whether it changed
    // anything.
    bool Show(const Report& report) {
        picture->Show(*play, report);
        return report.Board != Change::None;
    }
    void Key(BoardKey key) { Show(BoardKeyPress(*play, key)); }
    // A tile moved with the pointer, from cell to cell.
    void Move(int fx, int fy, int tx, int ty) {
        ASSERT_TRUE(Show(BoardPress(*play, Centre(fx), Centre(fy))));
        ASSERT_TRUE(Show(BoardRelease(*play, Centre(tx), Centre(ty))));
    }
    const BoardState& S() const { return play->Board(); }
    const BoardCursor& Cursor() const { return play->Cursor(); }
    // The board as undo keeps it: no tile in hand.
    Snapshot Now() const { return {S(), play->Lists()}; }
    // What the picture shows is the board as it stands, and presenting again draws nothing.
    void ExpectShown() {
        EXPECT_EQ(picture->Shown().DrawnKind, S().Kind);
        EXPECT_EQ(picture->Shown().DrawnNum, S().Num);
        surface.calls.clear();
        Show(Report{});
        EXPECT_TRUE(surface.calls.empty());
    }

    test::RecordingSurface surface;
    Random random{5};
    test::ScriptedRandom dealing = test::OneTwoTwoOneDraws();
    test::ScriptedRandom zeroDealing = ZeroOneOneZeroDraws();
    std::unique_ptr<Play> play;
    std::unique_ptr<test::ShownPicture> picture;
};

TEST_F(HintPlay, MovesOneTileAsOneStepAndTheCursorGoesWhereItWent) {
    const Snapshot dealt = Now();
    // Into the empty area: the first cell in reading order gets the 1 nearest to it.
    ASSERT_TRUE(Show(Hint(*play)));
    EXPECT_EQ(S().Kind(3, 0), Floor);
    EXPECT_EQ(S().Kind(6, 6), Tile);
    EXPECT_EQ(S().Num(6, 6), 1);
    EXPECT_EQ(play->UndoSteps(), 1u);
    EXPECT_EQ(Cursor().At(), (Cell{6, 6}));
    EXPECT_TRUE(Cursor().Visible());
    EXPECT_EQ(picture->Shown().Ring, (Cell{6, 6}));
    ExpectShown();
    ASSERT_TRUE(Show(Undo(*play)));
    EXPECT_EQ(Now(), dealt);

    // Both 2s in the top row: a wrong tile goes out first, to the floor nearest to it.
    Move(1, 0, 6, 6);
    Move(2, 0, 7, 6);
    ASSERT_TRUE(Show(Hint(*play)));
    EXPECT_EQ(S().Kind(6, 6), Hole);
    EXPECT_EQ(S().Kind(6, 4), Tile);
    EXPECT_EQ(S().Num(6, 4), 2);
    EXPECT_EQ(Cursor().At(), (Cell{6, 4}));
    ExpectShown();
}

TEST_F(HintPlay, PutsAHeldTileDownFirst) {
    // Tile 1 lifted from (0, 0), then a deal that parks a tile of its own there.
    BoardState crowded = test::DealOneTwoTwoOne();
    ASSERT_NE(Lift(crowded, 0, 0), Change::None);
    test::ScriptedRandom again = test::OneTwoTwoOneDraws();
    NewGame(crowded, test::kTwoByTwoOneToThree, again);
    // Every free floor cell taken by a 0 tile besides: no play reaches this board.
    for (int i = 0; i < kBoardCells * kBoardCells; ++i) {
        if (crowded.Kind(i % kBoardCells, i / kBoardCells) == Floor)
            test::Place(crowded, i % kBoardCells, i / kBoardCells, 0);
    }
    const struct {
        const char* name;
        std::function<void()> hold;
        bool moves;       // whether the hint changes the board
        Cell cursor;      // where the cursor then stands
        size_t newSteps;  // besides those of `hold`
    } cases[] = {
        {"lifted by the keys and carried: back in its cell, then the hint",
         [&] {
             // The first key shows the cursor on (6, 6); then to (0, 6), (0, 0) and (1, 0).
             for (const BoardKey key : {BoardKey::Space, BoardKey::RowStart, BoardKey::ColumnTop,
                                        BoardKey::Right, BoardKey::Space, BoardKey::Down})
                 Key(key);
         },
         true,
         {6, 6},
         1},
        // Where undo would put it back: no step of its own.
        {"carried through a deal that took its cell: down on the floor nearest to it, and no more",
         [&] {
             // The deal parks a tile of its own on (0, 0).
             Start(std::make_unique<Play>(dealing));
             ASSERT_TRUE(Show(BoardPress(*play, Centre(0), Centre(0))));
             Show(DealWith(*play, test::kTwoByTwoOneToThree));
         },
         true,
         {0, 1},
         0},
        {"carried through a deal onto a board with no free floor: it stays held",
         [&] { Start(std::make_unique<Play>(random, crowded, test::kTwoByTwoOneToThree)); },
         false,
         {6, 6},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        ASSERT_NO_FATAL_FAILURE(c.hold());
        ASSERT_TRUE(S().Held.has_value());
        const BoardState holding = S();
        const size_t steps = play->UndoSteps();

        EXPECT_EQ(Show(Hint(*play)), c.moves);
        EXPECT_EQ(play->UndoSteps(), steps + c.newSteps);
        if (!c.moves) {
            EXPECT_EQ(S(), holding);
            continue;
        }
        EXPECT_FALSE(S().Held.has_value());
        EXPECT_EQ(Cursor().At(), c.cursor);
        EXPECT_EQ(S().Kind(c.cursor.X, c.cursor.Y), Tile);
        EXPECT_TRUE(MeetsBoardInvariants(S()));
        EXPECT_EQ(TilesHeld(S()), TilesHeld(holding));
        ExpectShown();
        // Undo takes back the last step alone: the hint, or the deal the tile was carried
        // through; no tile goes with it.
        const BoardState hinted = S();
        ASSERT_TRUE(Show(Undo(*play)));
        EXPECT_FALSE(S().Held.has_value());
        EXPECT_EQ(play->UndoSteps(), steps + c.newSteps - 1);
        ASSERT_TRUE(Show(Redo(*play)));
        EXPECT_EQ(S(), hinted);
    }
}

TEST_F(HintPlay, RatesABoardWhoseLinesAreMetThoughItIsNotRated) {
    // Both 1s placed: Perfect!!, the empty cells given 0 tiles. The 0 on (6, 6) lifted and put
    // down on the floor: every tally 0, and the board unrated.
    StartZeroOneOneZero();
    Move(1, 0, 7, 6);
    Move(2, 0, 6, 7);
    ASSERT_EQ(S().Result, Rating::Perfect);
    Move(6, 6, 0, 0);
    ASSERT_EQ(S().Result, Rating::None);
    for (const Cell tally : {Cell{8, 6}, Cell{8, 7}, Cell{6, 8}, Cell{7, 8}})
        ASSERT_EQ(S().Num(tally.X, tally.Y), 0);
    const Snapshot unrated = Now();
    const BoardState before = S();

    // The 0 goes back into its cell, whose check rates the board, as one step undo takes back.
    ASSERT_TRUE(Show(Hint(*play)));
    EXPECT_EQ(S().Result, Rating::Perfect);
    EXPECT_EQ(S().Kind(0, 0), Floor);
    EXPECT_EQ(S().Kind(6, 6), Tile);
    EXPECT_EQ(Cursor().At(), (Cell{6, 6}));
    EXPECT_TRUE(TilesKept(before, S()));
    ExpectShown();
    EXPECT_FALSE(Show(Hint(*play)));
    ASSERT_TRUE(Show(Undo(*play)));
    EXPECT_EQ(Now(), unrated);

    // With the 0 in hand, the hint puts it back on the floor first, then into the cell.
    ASSERT_TRUE(Show(BoardPress(*play, Centre(0), Centre(0))));
    ASSERT_TRUE(Show(Hint(*play)));
    EXPECT_EQ(S().Result, Rating::Perfect);
    EXPECT_FALSE(S().Held.has_value());
}

TEST_F(HintPlay, OnAZeroToThreeDealHintsPassTheCellsThatWantZero) {
    // The first empty cell wants 0: the first hint brings the 1 nearest to (7, 6), the second
    // the other 1, and their check fills the 0s.
    StartZeroOneOneZero();
    EXPECT_EQ(HintToTheEnd(4), (std::vector<Cell>{{7, 6}, {6, 7}}));
    EXPECT_EQ(S().Result, Rating::Perfect);
    EXPECT_EQ(S().Kind(2, 0), Floor);
    EXPECT_EQ(S().Kind(1, 0), Floor);
}

TEST_F(HintPlay, HintsToTheEndKeepAnArrangementOtherThanTheDealt) {
    // A 2 where the dealt answer has a 1: the hints keep it and lead to 2 1 / 1 2, CLEAR!!.
    Move(1, 0, 6, 6);
    const std::vector<Cell> to = HintToTheEnd(4);
    EXPECT_EQ(to.size(), 3u);
    EXPECT_EQ(S().Result, Rating::Cleared);
    EXPECT_EQ(S().Num(6, 6), 2);
    EXPECT_EQ(S().Num(7, 6), 1);
    EXPECT_EQ(S().Num(6, 7), 1);
    EXPECT_EQ(S().Num(7, 7), 2);
    EXPECT_EQ(std::count(to.begin(), to.end(), Cell{6, 6}), 0) << "the kept 2 never moved";
}

TEST_F(HintPlay, ATileWhoseLiftSolvesTheBoardIsNotLeftBesideIt) {
    // A 2 carried through a deal of 0 1 / 1 0 and put on (6, 6), which wants 0, then both 1s
    // in place: taking the 2 off solves the board. The hint takes it off in one step, and the
    // check that rates the board tidies it away with the rest.
    StartZeroOneOneZero();
    BoardState carried = S();
    test::Place(carried, 5, 0, 2);
    Show(Resume(*play, carried, kTwoByTwoZeroToThree));
    Move(5, 0, 6, 6);
    Move(1, 0, 7, 6);
    Move(2, 0, 6, 7);
    ASSERT_EQ(S().Result, Rating::None);
    const Snapshot before = Now();
    const BoardState board = S();

    ASSERT_TRUE(Show(Hint(*play)));
    EXPECT_EQ(S().Result, Rating::Perfect);
    EXPECT_TRUE(TilesKept(board, S()));
    EXPECT_EQ(S().Num(6, 6), 0);
    EXPECT_EQ(Cursor().At(), (Cell{6, 6}));
    ExpectShown();
    ASSERT_TRUE(Show(Undo(*play)));
    EXPECT_EQ(Now(), before);
}

TEST_F(HintPlay, NothingOnASolvedBoard) {
    Move(0, 0, 6, 6);
    Move(1, 0, 7, 6);
    Move(2, 0, 6, 7);
    Move(3, 0, 7, 7);
    ASSERT_EQ(S().Result, Rating::Perfect);
    const BoardState solved = S();
    const Cell cursor = Cursor().At();
    EXPECT_FALSE(Show(Hint(*play)));
    EXPECT_FALSE(CanSolve(*play));
    EXPECT_FALSE(Show(SolveBoard(*play)));
    EXPECT_EQ(S(), solved);
    EXPECT_EQ(Cursor().At(), cursor);
    EXPECT_EQ(play->UndoSteps(), 4u);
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
         [&] { ASSERT_TRUE(Show(BoardPress(*play, Centre(3), Centre(0)))); }, Rating::Perfect},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        ASSERT_NO_FATAL_FAILURE(c.play());
        BoardState before = S();
        if (before.Held) {
            ASSERT_NE(PutBack(before), Change::None);
        }
        const size_t steps = play->UndoSteps();

        ASSERT_TRUE(CanSolve(*play));
        ASSERT_TRUE(Show(SolveBoard(*play)));
        EXPECT_EQ(S().Result, c.rating);
        EXPECT_EQ(play->UndoSteps(), steps + 1);
        ExpectShown();
        const BoardState solved = S();
        ASSERT_TRUE(Show(Undo(*play)));
        EXPECT_EQ(S(), before);
        ASSERT_TRUE(Show(Redo(*play)));
        EXPECT_EQ(S(), solved);
    }
}

TEST_F(HintPlay, AHintAndASolveAreSaidAsWhatTheyDid) {
    const auto said = [&](const Report& report) {
        Show(report);
        return Narrate(report, S(), play->Lists(), Cursor().At());
    };
    EXPECT_EQ(said(Hint(*play)),
              "hint: tile 1 on row 1, column 1, row 1: 2 to go, column 1: 2 to go");
    Move(0, 0, 7, 6);
    EXPECT_EQ(said(Hint(*play)),
              "hint: tile 1 off row 1, column 2, row 1: 2 to go, column 2: 3 to go");
    // The solution's tiles one by one would bury the result.
    EXPECT_EQ(said(SolveBoard(*play)), "solved, Perfect!!");
    EXPECT_EQ(said(Hint(*play)), "");
}

// A hint with a tile in hand puts it down first, then moves its own: each move says the lines as
// it left them, not both as the hint left the board.
TEST_F(HintPlay, AHintWithATileInHandSaysTheLinesAfterEachOfItsMoves) {
    Move(0, 0, 6, 6);
    ASSERT_TRUE(Show(BoardPress(*play, Centre(6), Centre(6))));
    ASSERT_EQ(S().Held, 1);
    const Report report = Hint(*play);
    Show(report);
    EXPECT_EQ(Narrate(report, S(), play->Lists(), Cursor().At()),
              "hint: tile 1 on row 1, column 1, row 1: 2 to go, column 1: 2 to go, "
              "tile 2 on row 1, column 2, row 1 adds up, column 2: 1 to go");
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
        Show(DealWith(*play, lists));
        const BoardState& s = S();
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
            const size_t steps = play->UndoSteps();
            const BoardState before = s;
            ASSERT_TRUE(Show(Hint(*play))) << "hint " << hints;
            ASSERT_TRUE(TilesKept(before, s)) << "hint " << hints;
            ASSERT_EQ(play->UndoSteps(), steps + 1);
            ASSERT_FALSE(s.Held.has_value());
            const Cell at = Cursor().At();
            ASSERT_EQ(s.Kind(at.X, at.Y), Tile) << "the cursor on the tile moved";
            if (!s.IsOutsideArea(at.X, at.Y)) broughtIn(at.X, at.Y) = true;
            for (int y = s.AreaY1; y <= s.AreaY2; ++y) {
                for (int x = s.AreaX1; x <= s.AreaX2; ++x)
                    ASSERT_TRUE(!broughtIn(x, y) || s.Kind(x, y) == Tile) << x << "," << y;
            }
            ++hints;
        }
        EXPECT_NE(s.Result, Rating::None) << hints << " hints from " << placed << " placed";
        EXPECT_FALSE(Show(Hint(*play)));
    }
}

}  // namespace
}  // namespace tessaly
