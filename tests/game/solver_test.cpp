#include "game/solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "game/arrangement_moves.h"
#include "game/board_check.h"
#include "game/board_invariants.h"
#include "game/exact_search.h"
#include "game/moves.h"
#include "game/price_bound.h"
#include "game/puzzle.h"
#include "game/solver_board.h"
#include "tests/support/deals.h"

namespace tessaly {
namespace {

using enum CellKind;
using test::DealOneTwoTwoOne;
using test::Pick;
using test::Place;
using test::ScriptedRandom;
using test::Vacate;

using Rows = std::vector<std::vector<int>>;

// A deal of exactly these numbers, row by row ("0-9" when one is 0, else "1-9"), its tiles
// scattered by a seeded generator.
BoardState Deal(const Rows& rows) {
    const bool zero = std::any_of(rows.begin(), rows.end(), [](const auto& row) {
        return std::find(row.begin(), row.end(), 0) != row.end();
    });
    const int16_t numbers = zero ? 6 : 13;
    const NumberRange range = NumberRangeAt(numbers);
    std::vector<double> draws;
    for (const auto& row : rows) {
        for (const int n : row)
            draws.push_back(Pick(n - range.Lowest, range.Count));
    }
    ScriptedRandom random(draws, Random(1));
    BoardState s;
    NewGame(s,
            {0, numbers, static_cast<int16_t>(rows[0].size() - 2),
             static_cast<int16_t>(rows.size() - 2)},
            random);
    return s;
}

// Moves the first tile numbered n outside the play area, in reading order, onto column c and
// row r of the play area.
void Put(BoardState& s, int c, int r, int n) {
    for (int i = 0; i < kBoardCells * kBoardCells; ++i) {
        const int x = i % kBoardCells;
        const int y = i / kBoardCells;
        if (s.Kind(x, y) != Tile || !s.IsOutsideArea(x, y) || s.Num(x, y) != n) continue;
        ASSERT_NE(Lift(s, x, y), Change::None);
        ASSERT_NE(Drop(s, s.AreaX1 + c, s.AreaY1 + r), Change::None) << c << "," << r;
        return;
    }
    FAIL() << "no tile " << n << " outside the play area";
}

Rows AreaOf(const BoardState& s, const Arrangement& a) {
    Rows rows;
    for (int y = s.AreaY1; y <= s.AreaY2; ++y) {
        rows.emplace_back();
        for (int x = s.AreaX1; x <= s.AreaX2; ++x)
            rows.back().push_back(a.Num(x, y));
    }
    return rows;
}

// Every tile on the board by number, a held one too.
std::array<int, 10> TilesOf(const BoardState& s) {
    std::array<int, 10> tiles{};
    for (int y = 0; y < kBoardCells; ++y) {
        for (int x = 0; x < kBoardCells; ++x) {
            if (s.Kind(x, y) == Tile) ++tiles[s.Num(x, y)];
        }
    }
    if (s.Held) ++tiles[*s.Held];
    return tiles;
}

// A step keeps every tile the game holds, the held one too; one that solves the board keeps at
// least those the area then shows (the tidy-up takes those left outside and puts 0s in the empty
// cells).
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
    return ::testing::AssertionSuccess();
}

// Whether the arrangement meets every clue of the board with tiles the board has (a 0 needs
// none: the cell may stay empty) and leaves every other cell at 0.
::testing::AssertionResult MeetsEveryClue(const BoardState& s, const Arrangement& a) {
    std::array<int, 10> used{};
    for (int y = 0; y < kGridSize; ++y) {
        for (int x = 0; x < kGridSize; ++x) {
            const int n = a.Num(x, y);
            if (s.IsOutsideArea(x, y)) {
                if (n != 0) return ::testing::AssertionFailure() << "a number outside at " << x;
                continue;
            }
            if (n < 0 || n > 9) return ::testing::AssertionFailure() << n << " is no tile";
            if (n > 0) ++used[n];
        }
    }
    const std::array<int, 10> tiles = TilesOf(s);
    for (int n = 1; n < 10; ++n) {
        if (used[n] > tiles[n])
            return ::testing::AssertionFailure() << used[n] << " tiles " << n << ", " << tiles[n];
    }
    for (int y = s.AreaY1; y <= s.AreaY2; ++y) {
        int sum = 0;
        for (int x = s.AreaX1; x <= s.AreaX2; ++x)
            sum += a.Num(x, y);
        if (sum != -s.Num(s.AreaX1 - 1, y)) return ::testing::AssertionFailure() << "row " << y;
    }
    for (int x = s.AreaX1; x <= s.AreaX2; ++x) {
        int sum = 0;
        for (int y = s.AreaY1; y <= s.AreaY2; ++y)
            sum += a.Num(x, y);
        if (sum != -s.Num(x, s.AreaY1 - 1)) return ::testing::AssertionFailure() << "column " << x;
    }
    return ::testing::AssertionSuccess();
}

// The play-area tiles that stand where the arrangement has another number.
int MovedBy(const BoardState& s, const Arrangement& a) {
    int moved = 0;
    for (int y = s.AreaY1; y <= s.AreaY2; ++y) {
        for (int x = s.AreaX1; x <= s.AreaX2; ++x) {
            if (s.Kind(x, y) == Tile && s.Num(x, y) != a.Num(x, y)) ++moved;
        }
    }
    return moved;
}

int PlacedOn(const BoardState& s) {
    int placed = 0;
    for (int y = s.AreaY1; y <= s.AreaY2; ++y) {
        for (int x = s.AreaX1; x <= s.AreaX2; ++x)
            placed += s.Kind(x, y) == Tile ? 1 : 0;
    }
    return placed;
}

bool InArea(const BoardState& s, Cell c) {
    return !s.IsOutsideArea(c.X, c.Y);
}

// The step as a player makes it: a lift, then a drop.
void Take(BoardState& s, const HintStep& step) {
    ASSERT_NE(Lift(s, step.From.X, step.From.Y), Change::None);
    ASSERT_NE(Drop(s, step.To.X, step.To.Y), Change::None);
}

// The most placed tiles any arrangement of the board's tiles keeps in their cells, found by
// trying the arrangements one by one. Written without the solver's bounds and searches: a line's
// partial sum may neither pass its clue nor fall so short that 9s in the rest of its cells could
// not make it up, and a branch that cannot keep more tiles than the best so far is left.
class EveryArrangement {
  public:
    explicit EveryArrangement(const BoardState& s)
        : width_(s.AreaX2 - s.AreaX1 + 1),
          height_(s.AreaY2 - s.AreaY1 + 1),
          tiles_(TilesOf(s)),
          rowSum_(height_),
          columnSum_(width_),
          placed_(width_ * height_, -1),
          placedFrom_(width_ * height_ + 1, 0) {
        for (int r = 0; r < height_; ++r)
            rowSum_[r] = -s.Num(s.AreaX1 - 1, s.AreaY1 + r);
        for (int c = 0; c < width_; ++c)
            columnSum_[c] = -s.Num(s.AreaX1 + c, s.AreaY1 - 1);
        for (int i = 0; i < width_ * height_; ++i) {
            const int x = s.AreaX1 + i % width_;
            const int y = s.AreaY1 + i / width_;
            if (s.Kind(x, y) == Tile) placed_[i] = s.Num(x, y);
        }
        for (int i = width_ * height_ - 1; i >= 0; --i)
            placedFrom_[i] = placedFrom_[i + 1] + (placed_[i] >= 0 ? 1 : 0);
    }

    // The most placed tiles an arrangement keeps, if some keeps more than `above`; else `above`.
    int MostKept(int above = -1) {
        rows_.assign(height_, 0);
        columns_.assign(width_, 0);
        best_ = above;
        Try(0, 0);
        return best_;
    }

  private:
    void Try(int i, int kept) {
        if (kept + placedFrom_[i] <= best_) return;
        if (i == width_ * height_) {
            best_ = kept;
            return;
        }
        const int r = i / width_;
        const int c = i % width_;
        // The placed tile's own number first, so that good arrangements come early.
        for (int k = placed_[i] >= 0 ? -1 : 0; k < 10; ++k) {
            const int n = k < 0 ? placed_[i] : k;
            if (k >= 0 && n == placed_[i]) continue;
            if (n > 0 && used_[n] == tiles_[n]) continue;
            if (rows_[r] + n > rowSum_[r] || columns_[c] + n > columnSum_[c]) continue;
            // The cells after this one in its row and column can add 9 each at most.
            if (rows_[r] + n + 9 * (width_ - 1 - c) < rowSum_[r]) continue;
            if (columns_[c] + n + 9 * (height_ - 1 - r) < columnSum_[c]) continue;
            ++used_[n];
            rows_[r] += n;
            columns_[c] += n;
            Try(i + 1, kept + (n == placed_[i] ? 1 : 0));
            --used_[n];
            rows_[r] -= n;
            columns_[c] -= n;
        }
    }

    const int width_;
    const int height_;
    const std::array<int, 10> tiles_;
    std::vector<int> rowSum_;
    std::vector<int> columnSum_;
    std::vector<int> placed_;
    std::vector<int> placedFrom_;  // how many cells from each on hold a tile
    std::vector<int> rows_;
    std::vector<int> columns_;
    std::array<int, 10> used_{};
    int best_ = -1;
};

TEST(Solve, KeepsTheMostPlacedTilesAndPrefersTheDealtAnswer) {
    const struct {
        const char* name;
        Rows dealt;
        std::vector<std::array<int, 3>> placed;  // column, row, number
        int moves;                               // the fewest placed tiles that must move
        Rows arrangement;  // the one that keeps the most, the dealt one where several do
    } cases[] = {
        {"a tile the dealt answer has elsewhere is kept",
         {{1, 2}, {2, 1}},
         {{0, 0, 2}},
         0,
         {{2, 1}, {1, 2}}},
        {"two tiles kept on a 3 by 3 with twelve arrangements",
         {{1, 2, 3}, {2, 3, 1}, {3, 1, 2}},
         {{0, 0, 2}, {1, 1, 1}},
         0,
         {{2, 3, 1}, {3, 1, 2}, {1, 2, 3}}},
        {"an overfull row: one of its two tiles moves, as the dealt answer has it",
         {{1, 2}, {2, 1}},
         {{0, 0, 2}, {1, 0, 2}},
         1,
         {{1, 2}, {2, 1}}},
        {"two must move, and the best keeps a tile the dealt answer does not",
         {{6, 2, 5}, {4, 3, 2}, {1, 1, 5}},
         {{0, 1, 5}, {2, 1, 3}, {0, 2, 5}},
         2,
         {{4, 3, 6}, {2, 2, 5}, {5, 1, 1}}},
        {"the only arrangement is the dealt one",
         {{1, 2}, {3, 4}},
         {{0, 0, 2}},
         1,
         {{1, 2}, {3, 4}}},
        {"cells the only arrangement leaves at 0 stay empty",
         {{0, 3, 3}, {0, 2, 1}},
         {{1, 0, 3}},
         0,
         {{0, 3, 3}, {0, 2, 1}}},
        {"of eight arrangements, an empty area gets the dealt one",
         {{5, 1, 2}, {1, 7, 3}, {4, 2, 9}},
         {},
         0,
         {{5, 1, 2}, {1, 7, 3}, {4, 2, 9}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoardState s = Deal(c.dealt);
        for (const auto& [column, row, number] : c.placed)
            Put(s, column, row, number);
        const Solution solution = Solve(s);
        ASSERT_EQ(solution.Outcome, SolveOutcome::Found);
        EXPECT_TRUE(MeetsEveryClue(s, solution.Cells));
        EXPECT_EQ(solution.Moves, c.moves);
        EXPECT_EQ(MovedBy(s, solution.Cells), c.moves);
        EXPECT_EQ(AreaOf(s, solution.Cells), c.arrangement);
        EXPECT_EQ(EveryArrangement(s).MostKept(), PlacedOn(s) - c.moves);
    }
}

// The 1 2 / 2 1 deal with other tiles parked on (0..3, 0), as a crafted file could have it. With
// 0 3 3 4 the dealt answer cannot be made, but 3 0 / 0 3 or 0 3 / 3 0 can, the 0s left empty; no
// line of sum 3 can take a 9; and 0 1 2 3 fit no arrangement, though each line alone could be met.
BoardState WithTiles(const std::array<int, 4>& tiles) {
    BoardState s = DealOneTwoTwoOne();
    for (int x = 0; x < 4; ++x)
        Place(s, x, 0, tiles[x]);
    return s;
}

TEST(Solve, TellsFoundNoneAndOutOfBudgetApart) {
    BoardState wrong = DealOneTwoTwoOne();
    Put(wrong, 0, 0, 2);  // kept by the arrangement 2 1 / 1 2, which takes a search to find

    const BoardState threes = WithTiles({0, 3, 3, 4});
    const BoardState nines = WithTiles({9, 9, 9, 9});
    const BoardState apart = WithTiles({0, 1, 2, 3});

    const struct {
        const char* name;
        const BoardState& board;
        uint64_t budget;
        SolveOutcome outcome;
    } cases[] = {
        {"a search within the budget", wrong, kSolverBudget, SolveOutcome::Found},
        {"no budget: the dealt answer", wrong, 0, SolveOutcome::FellBack},
        {"tiles without the dealt answer's numbers", threes, kSolverBudget, SolveOutcome::Found},
        {"the same without budget", threes, 0, SolveOutcome::OutOfBudget},
        {"tiles no line can take", nines, kSolverBudget, SolveOutcome::None},
        {"tiles that only a search shows unfit", apart, kSolverBudget, SolveOutcome::None},
        {"the same without budget", apart, 0, SolveOutcome::OutOfBudget},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(MeetsBoardInvariants(c.board));
        const Solution solution = Solve(c.board, std::nullopt, c.budget);
        EXPECT_EQ(solution.Outcome, c.outcome);
        EXPECT_LE(solution.Spent, c.budget);
        EXPECT_EQ(solution.HasArrangement(),
                  c.outcome == SolveOutcome::Found || c.outcome == SolveOutcome::FellBack);
        if (solution.HasArrangement()) {
            EXPECT_TRUE(MeetsEveryClue(c.board, solution.Cells));
        }
    }
    EXPECT_EQ(AreaOf(wrong, Solve(wrong).Cells), (Rows{{2, 1}, {1, 2}}));
    EXPECT_EQ(AreaOf(wrong, Solve(wrong, std::nullopt, 0).Cells), (Rows{{1, 2}, {2, 1}}));
    EXPECT_EQ(Solve(wrong, std::nullopt, 0).Moves, 1);
    const Rows three = AreaOf(threes, Solve(threes).Cells);
    EXPECT_TRUE(three == (Rows{{3, 0}, {0, 3}}) || three == (Rows{{0, 3}, {3, 0}}));
}

TEST(Solve, AKnownArrangementThatKeepsEveryTileNeedsNoSearch) {
    BoardState s = DealOneTwoTwoOne();
    Put(s, 0, 0, 2);
    Arrangement known;
    known.Num(6, 6) = 2, known.Num(7, 6) = 1, known.Num(6, 7) = 1, known.Num(7, 7) = 2;
    const Solution solution = Solve(s, known, 0);
    EXPECT_EQ(solution.Outcome, SolveOutcome::Found);
    EXPECT_EQ(solution.Cells, known);

    // One that no longer fits the board is passed over.
    Arrangement stale = known;
    stale.Num(7, 7) = 3;
    EXPECT_EQ(Solve(s, stale, 0).Outcome, SolveOutcome::FellBack);
}

TEST(Solve, CountsTheHeldTileAndOneCarriedThroughADeal) {
    BoardState s = DealOneTwoTwoOne();
    Put(s, 0, 0, 2);
    ASSERT_NE(Lift(s, 2, 0), Change::None);  // the other 2: only in the hand now
    Solution solution = Solve(s);
    EXPECT_EQ(solution.Outcome, SolveOutcome::Found);
    EXPECT_EQ(AreaOf(s, solution.Cells), (Rows{{2, 1}, {1, 2}}));

    // Through a deal of 1 2 / 2 1, the held 2 is a tile more: a 2 3 / 3 2 deal's board with a
    // 2 too many still has the dealt answer, and a 2 more to spare.
    ScriptedRandom random({Pick(1, 3), Pick(2, 3), Pick(2, 3), Pick(1, 3)}, Random(5));
    NewGame(s, test::kTwoByTwoOneToThree, random);
    ASSERT_NE(PutBack(s), Change::None);
    ASSERT_EQ(TilesOf(s)[2], 3);
    solution = Solve(s);
    EXPECT_EQ(solution.Outcome, SolveOutcome::Found);
    EXPECT_EQ(AreaOf(s, solution.Cells), (Rows{{2, 3}, {3, 2}}));
}

TEST(FindAnyArrangement, TellsWhetherTheTilesCanMeetTheCluesAtAll) {
    const BoardState threes = WithTiles({0, 3, 3, 4});
    const BoardState nines = WithTiles({9, 9, 9, 9});
    const BoardState apart = WithTiles({0, 1, 2, 3});
    // Every tile placed, two of them wrong: any arrangement will do, wherever they stand.
    BoardState placed = Deal({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    for (int n = 1; n <= 9; ++n)
        Put(placed, (n - 1) % 3, (n - 1) / 3, n == 1 ? 2 : n == 2 ? 1 : n);

    const struct {
        const char* name;
        const BoardState& board;
        uint64_t budget;
        SolveOutcome outcome;
    } cases[] = {
        {"a dealt board", DealOneTwoTwoOne(), 0, SolveOutcome::Found},
        {"a played one", placed, 0, SolveOutcome::Found},
        {"tiles with another arrangement", threes, kSolverBudget, SolveOutcome::Found},
        {"the same without budget", threes, 0, SolveOutcome::OutOfBudget},
        {"tiles with none", nines, kSolverBudget, SolveOutcome::None},
        {"tiles with none, found by a search", apart, kSolverBudget, SolveOutcome::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Solution solution = FindAnyArrangement(c.board, c.budget);
        EXPECT_EQ(solution.Outcome, c.outcome);
        if (solution.HasArrangement()) {
            EXPECT_TRUE(MeetsEveryClue(c.board, solution.Cells));
        }
    }

    // A board that is no board of the game: nothing read outside the grids.
    BoardState broken = DealOneTwoTwoOne();
    broken.AreaX1 = 0;
    EXPECT_EQ(FindAnyArrangement(broken).Outcome, SolveOutcome::None);
    EXPECT_EQ(Solve(broken).Outcome, SolveOutcome::None);
}

TEST(NextHintStep, TakesAWrongTileOutToTheNearestFloorFirstThenFillsInReadingOrder) {
    // 1 2 / 2 1, tiles parked on (0..3, 0); both 2s in the top row: the arrangement wants a 1
    // on (6, 6).
    BoardState s = DealOneTwoTwoOne();
    Put(s, 0, 0, 2);
    Put(s, 1, 0, 2);
    Solution solution = Solve(s);
    ASSERT_EQ(AreaOf(s, solution.Cells), (Rows{{1, 2}, {2, 1}}));
    // Of the Floor cells nearest (6, 6), (6, 4) and (4, 6), the first in reading order.
    EXPECT_EQ(NextHintStep(s, solution.Cells), (HintStep{{6, 6}, {6, 4}}));

    Take(s, *NextHintStep(s, solution.Cells));
    solution = Solve(s);
    // The 1 nearest to (6, 6): (3, 0), not (0, 0).
    EXPECT_EQ(NextHintStep(s, solution.Cells), (HintStep{{3, 0}, {6, 6}}));
    Take(s, *NextHintStep(s, solution.Cells));
    EXPECT_EQ(NextHintStep(s, Solve(s).Cells), (HintStep{{6, 4}, {6, 7}}));
    Take(s, *NextHintStep(s, Solve(s).Cells));
    EXPECT_EQ(s.Result, Rating::None);
    Take(s, *NextHintStep(s, Solve(s).Cells));
    EXPECT_EQ(s.Result, Rating::Perfect);
    EXPECT_EQ(NextHintStep(s, Solve(s).Cells), std::nullopt) << "nothing left on a solved board";
}

TEST(NextHintStep, NoneWhileATileIsHeld) {
    BoardState s = DealOneTwoTwoOne();
    const Arrangement dealt = Solve(s).Cells;
    ASSERT_NE(Lift(s, 0, 0), Change::None);
    EXPECT_EQ(NextHintStep(s, dealt), std::nullopt);
    ASSERT_NE(PutBack(s), Change::None);
    EXPECT_NE(NextHintStep(s, dealt), std::nullopt);
}

// Hints from a fresh Solve of each board, the last arrangement passed on, until none is left:
// the board must be solved, and no step may take away a tile the arrangement keeps.
Rating PlayHints(BoardState& s, int steps, uint64_t budget = kSolverBudget) {
    std::optional<Arrangement> known;
    for (int step = 0; step < steps; ++step) {
        const Solution solution = Solve(s, known, budget);
        EXPECT_TRUE(solution.HasArrangement());
        if (!solution.HasArrangement()) return Rating::None;
        known = solution.Cells;
        const std::optional<HintStep> hint = NextHintStep(s, solution.Cells);
        if (!hint) break;
        const BoardState before = s;
        if (hint->From == hint->To) {
            EXPECT_EQ(solution.Moves, 0) << "only a board whose lines are met is rated so";
        } else if (InArea(s, hint->From)) {
            EXPECT_NE(s.Num(hint->From.X, hint->From.Y),
                      solution.Cells.Num(hint->From.X, hint->From.Y));
            EXPECT_GT(solution.Moves, 0);
            EXPECT_EQ(s.Kind(hint->To.X, hint->To.Y), Floor);
        } else {
            EXPECT_EQ(s.Num(hint->From.X, hint->From.Y),
                      solution.Cells.Num(hint->To.X, hint->To.Y));
            EXPECT_EQ(solution.Moves, 0) << "a tile comes in only once every placed one is kept";
        }
        Take(s, *hint);
        EXPECT_TRUE(TilesKept(before, s));
    }
    return s.Result;
}

TEST(NextHintStep, RepeatedHintsSolveTheBoard) {
    // From an empty area, straight to the dealt answer.
    Random random(3);
    BoardState s;
    NewGame(s, {0, 6, 5, 4}, random);  // 7 by 6, numbers 0-9
    EXPECT_EQ(PlayHints(s, 42), Rating::Perfect);

    // From twelve tiles dropped in reading order on the cells from the bottom right: every
    // wrong one taken out, then the rest brought in.
    NewGame(s, {0, 13, 3, 3}, random);  // 5 by 5, numbers 1-9
    for (int k = 0; k < 12; ++k) {
        for (int i = 0; i < kBoardCells * kBoardCells; ++i) {
            if (s.Kind(i % kBoardCells, i / kBoardCells) == Tile) {
                ASSERT_NE(Lift(s, i % kBoardCells, i / kBoardCells), Change::None);
                break;
            }
        }
        ASSERT_NE(Drop(s, s.AreaX2 - k % 5, s.AreaY2 - k / 5), Change::None);
    }
    ASSERT_GT(Solve(s).Moves, 0);
    EXPECT_NE(PlayHints(s, 12 + 25), Rating::None);
}

TEST(ApplyArrangement, PutsEveryTileInPlaceAtOnceAndRatesTheBoard) {
    const struct {
        const char* name;
        Rows dealt;
        std::vector<std::array<int, 3>> placed;
        Rating rating;
    } cases[] = {
        {"the dealt answer",
         {{5, 1, 2}, {1, 7, 3}, {4, 2, 9}},
         {{0, 0, 5}, {2, 2, 9}},
         Rating::Perfect},
        {"another arrangement", {{1, 2}, {2, 1}}, {{0, 0, 2}}, Rating::Cleared},
        {"a 0 left empty", {{0, 3, 3}, {0, 2, 1}}, {{0, 0, 3}}, Rating::Perfect},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoardState s = Deal(c.dealt);
        for (const auto& [column, row, number] : c.placed)
            Put(s, column, row, number);
        const Arrangement a = Solve(s).Cells;
        ASSERT_EQ(ApplyArrangement(s, a), Change::Checked);
        EXPECT_EQ(s.Result, c.rating);
        for (int y = s.AreaY1; y <= s.AreaY2; ++y) {
            for (int x = s.AreaX1; x <= s.AreaX2; ++x) {
                EXPECT_EQ(s.Kind(x, y), Tile);
                EXPECT_EQ(s.Num(x, y), a.Num(x, y));
            }
        }
        EXPECT_TRUE(MeetsBoardInvariants(s));
    }
}

TEST(ApplyArrangement, MovesOnlyTheBoardsOwnTilesAndIsRefusedOtherwise) {
    // Before the check tidies it, the board holds the same tiles, on other cells.
    BoardState s = DealOneTwoTwoOne();
    Put(s, 0, 0, 2);
    Put(s, 1, 0, 2);
    const std::array<int, 10> tiles = TilesOf(s);
    Arrangement dealt = Solve(s).Cells;
    BoardState unchecked = s;
    ASSERT_EQ(ApplyArrangement(unchecked, dealt), Change::Checked);
    ASSERT_EQ(unchecked.Result, Rating::Perfect);
    for (int y = 0; y < kBoardCells; ++y) {
        for (int x = 0; x < kBoardCells; ++x) {
            if (s.IsOutsideArea(x, y) && unchecked.Kind(x, y) == Floor && unchecked.Num(x, y) != 0)
                unchecked.Kind(x, y) = Tile;  // what the tidy-up took away
        }
    }
    EXPECT_EQ(TilesOf(unchecked), tiles);

    const BoardState before = s;
    Arrangement nine = dealt;
    nine.Num(6, 6) = 9;
    EXPECT_EQ(ApplyArrangement(s, nine), Change::None) << "no 9 on the board";
    EXPECT_EQ(s, before);
    ASSERT_NE(Lift(s, 0, 0), Change::None);
    const BoardState holding = s;
    EXPECT_EQ(ApplyArrangement(s, dealt), Change::None) << "a tile is held";
    EXPECT_EQ(s, holding);
}

// A random partial position: some tiles brought into the play area, each onto a cell where the
// dealt answer has its number or, as often, onto any empty cell; sometimes with a tile more,
// carried through the deal.
void PlayAtRandom(BoardState& s, Random& random, const Settings& lists) {
    auto draw = [&](int count) { return static_cast<int>(random.Next() * count); };
    if (draw(8) == 0) {
        NewGame(s, lists, random);
        for (int i = 0; i < kBoardCells * kBoardCells && !s.Held; ++i)
            Lift(s, i % kBoardCells, i / kBoardCells);
    }
    NewGame(s, lists, random);
    for (int i = 0; i < kBoardCells * kBoardCells && s.Held; ++i)
        Drop(s, i % kBoardCells, i / kBoardCells);
    std::vector<Cell> outside;
    std::vector<Cell> holes;
    for (int y = 0; y < kBoardCells; ++y) {
        for (int x = 0; x < kBoardCells; ++x) {
            const Cell c{static_cast<int16_t>(x), static_cast<int16_t>(y)};
            if (s.Kind(x, y) == Tile && s.IsOutsideArea(x, y)) outside.push_back(c);
            if (s.Kind(x, y) == Hole) holes.push_back(c);
        }
    }
    const int moves = draw(static_cast<int>(holes.size()) + 1);
    for (int k = 0; k < moves && s.Result == Rating::None && !outside.empty(); ++k) {
        const size_t from = static_cast<size_t>(draw(static_cast<int>(outside.size())));
        std::vector<size_t> right;
        for (size_t h = 0; h < holes.size(); ++h) {
            if (s.Ans(holes[h].X, holes[h].Y) == s.Num(outside[from].X, outside[from].Y))
                right.push_back(h);
        }
        const size_t to = !right.empty() && draw(2) == 0
                              ? right[static_cast<size_t>(draw(static_cast<int>(right.size())))]
                              : static_cast<size_t>(draw(static_cast<int>(holes.size())));
        Lift(s, outside[from].X, outside[from].Y);
        Drop(s, holes[to].X, holes[to].Y);
        outside.erase(outside.begin() + static_cast<std::ptrdiff_t>(from));
        holes.erase(holes.begin() + static_cast<std::ptrdiff_t>(to));
    }
}

TEST(Solve, EveryDealOfEverySizeAndRangeFromARandomPartialPosition) {
    Random random(2024);
    int deals = 0;
    int exhaustive = 0;
    int played = 0;
    for (int16_t width = 0; width < 7; ++width) {
        for (int16_t height = 0; height < 7; ++height) {
            const bool small = width <= 2 && height <= 2;  // up to 4 x 4
            // Beyond 4 x 4, and for the play-throughs, smaller budgets keep the test quick and try
            // the fall-back too.
            const uint64_t budget = small ? kSolverBudget : kSolverBudget / 400;
            for (int16_t numbers = 0; numbers < 14; ++numbers) {
                for (int k = 0; k < 15; ++k, ++deals) {
                    SCOPED_TRACE(::testing::Message() << "deal " << deals);
                    BoardState s;
                    PlayAtRandom(s, random, {0, numbers, width, height});
                    ASSERT_TRUE(MeetsBoardInvariants(s));
                    const Solution solution = Solve(s, std::nullopt, budget);
                    ASSERT_TRUE(solution.HasArrangement());
                    ASSERT_TRUE(MeetsEveryClue(s, solution.Cells));
                    ASSERT_EQ(solution.Moves, MovedBy(s, solution.Cells));
                    ASSERT_LE(solution.Spent, budget);

                    const std::optional<HintStep> hint = NextHintStep(s, solution.Cells);
                    if (hint && InArea(s, hint->From)) {
                        ASSERT_NE(s.Num(hint->From.X, hint->From.Y),
                                  solution.Cells.Num(hint->From.X, hint->From.Y));
                    }
                    if (small) {
                        ++exhaustive;
                        ASSERT_EQ(solution.Outcome, SolveOutcome::Found);
                        // The solver's arrangement keeps this many; none keeps more.
                        const int kept = PlacedOn(s) - solution.Moves;
                        ASSERT_EQ(EveryArrangement(s).MostKept(kept), kept);
                        if (kept == PlacedOn(s) && hint) {
                            ASSERT_FALSE(InArea(s, hint->From));
                        }
                    }
                    if (small || (k == 0 && numbers % 2 == 0)) {
                        ++played;
                        const int placed = PlacedOn(s);
                        BoardState play = s;
                        ASSERT_NE(PlayHints(play, placed + (width + 2) * (height + 2),
                                            small ? budget / 20 : budget),
                                  Rating::None);
                    }
                }
            }
        }
    }
    EXPECT_GE(deals, 10000);
    EXPECT_GT(exhaustive, 1500);
    EXPECT_GT(played, 2000);
}

// A board play can reach: a deal, sometimes with a tile carried through it, then lifts and drops
// of any tile onto any free cell (into the area, back out, from one cell to another, off a board
// the moves solved), and sometimes a tile left in hand.
BoardState PlayReachable(Random& random, const Settings& lists) {
    auto draw = [&](int count) { return static_cast<int>(random.Next() * count); };
    BoardState s;
    if (draw(6) == 0) {
        NewGame(s, lists, random);
        for (int i = 0; i < kBoardCells * kBoardCells && !s.Held; ++i)
            Lift(s, i % kBoardCells, i / kBoardCells);
    }
    NewGame(s, lists, random);
    auto cells = [&](auto wanted) {
        std::vector<Cell> found;
        for (int y = 0; y < kBoardCells; ++y) {
            for (int x = 0; x < kBoardCells; ++x) {
                if (wanted(x, y))
                    found.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y)});
            }
        }
        return found;
    };
    auto dropSomewhere = [&] {
        const std::vector<Cell> holes = cells([&](int x, int y) { return s.Kind(x, y) == Hole; });
        const std::vector<Cell> floor = cells([&](int x, int y) { return s.Kind(x, y) == Floor; });
        const std::vector<Cell>& to = !holes.empty() && draw(3) > 0 ? holes : floor;
        const Cell c = to[static_cast<size_t>(draw(static_cast<int>(to.size())))];
        Drop(s, c.X, c.Y);
    };
    if (s.Held) dropSomewhere();
    const int area = (s.AreaX2 - s.AreaX1 + 1) * (s.AreaY2 - s.AreaY1 + 1);
    for (int k = draw(2 * area + 1); k > 0; --k) {
        const std::vector<Cell> tiles = cells([&](int x, int y) { return s.Kind(x, y) == Tile; });
        const Cell from = tiles[static_cast<size_t>(draw(static_cast<int>(tiles.size())))];
        Lift(s, from.X, from.Y);
        dropSomewhere();
    }
    if (draw(4) == 0) {
        const std::vector<Cell> tiles = cells([&](int x, int y) { return s.Kind(x, y) == Tile; });
        const Cell from = tiles[static_cast<size_t>(draw(static_cast<int>(tiles.size())))];
        Lift(s, from.X, from.Y);
    }
    return s;
}

// Whether some arrangement of the board's tiles meets every clue changing at most a given number
// of the placed tiles, found by trying the arrangements cell by cell in reading order, each cell's
// own tile first. Written without the solver's bounds and searches: a line's partial sum may not
// pass its clue, and what it still lacks must fit on its open cells, taking the largest tiles
// left. It gives up (none) past a number of cells tried.
class ChangingAtMost {
  public:
    explicit ChangingAtMost(const BoardState& s)
        : width_(s.AreaX2 - s.AreaX1 + 1),
          height_(s.AreaY2 - s.AreaY1 + 1),
          tiles_(TilesOf(s)),
          rowSum_(height_),
          columnSum_(width_),
          placed_(width_ * height_, -1) {
        for (int r = 0; r < height_; ++r)
            rowSum_[r] = -s.Num(s.AreaX1 - 1, s.AreaY1 + r);
        for (int c = 0; c < width_; ++c)
            columnSum_[c] = -s.Num(s.AreaX1 + c, s.AreaY1 - 1);
        for (int i = 0; i < width_ * height_; ++i) {
            const int x = s.AreaX1 + i % width_;
            const int y = s.AreaY1 + i / width_;
            if (s.Kind(x, y) == Tile) placed_[i] = s.Num(x, y);
        }
    }

    std::optional<bool> operator()(int changes) {
        if (changes < 0) return false;
        allowed_ = changes;
        rows_.assign(height_, 0);
        columns_.assign(width_, 0);
        used_.fill(0);
        tried_ = 0;
        const bool found = Try(0, 0);
        if (tried_ > kMostTried) return std::nullopt;
        return found;
    }

  private:
    // The k largest tiles not yet used, added up.
    int Largest(int k) const {
        int sum = 0;
        for (int n = 9; n > 0 && k > 0; --n) {
            const int take = std::min(k, tiles_[n] - used_[n]);
            sum += take * n;
            k -= take;
        }
        return sum;
    }

    bool Try(int i, int changed) {
        if (i == width_ * height_) return true;
        if (++tried_ > kMostTried) return false;
        const int r = i / width_;
        const int c = i % width_;
        for (int k = -1; k < 10; ++k) {
            const int n = k < 0 ? placed_[i] : 9 - k;
            if (n < 0 || (k >= 0 && n == placed_[i])) continue;
            const int change = placed_[i] >= 0 && n != placed_[i] ? 1 : 0;
            if (changed + change > allowed_ || (n > 0 && used_[n] == tiles_[n])) continue;
            if (rows_[r] + n > rowSum_[r] || columns_[c] + n > columnSum_[c]) continue;
            ++used_[n];
            rows_[r] += n;
            columns_[c] += n;
            bool fits = rowSum_[r] - rows_[r] <= Largest(width_ - 1 - c);
            for (int column = 0; column < width_ && fits; ++column) {
                const int open = height_ - 1 - r + (column > c ? 1 : 0);
                fits = columnSum_[column] - columns_[column] <= Largest(open);
            }
            const bool found = fits && Try(i + 1, changed + change);
            --used_[n];
            rows_[r] -= n;
            columns_[c] -= n;
            if (found) return true;
        }
        return false;
    }

    const int width_;
    const int height_;
    const std::array<int, 10> tiles_;
    std::vector<int> rowSum_;
    std::vector<int> columnSum_;
    std::vector<int> placed_;
    static constexpr uint64_t kMostTried = 400'000;
    uint64_t tried_ = 0;
    int allowed_ = 0;
    std::vector<int> rows_;
    std::vector<int> columns_;
    std::array<int, 10> used_{};
};

TEST(Solve, AgreesWithAnExactSearchOnEveryReachableBoardUpTo5x5) {
    Random random(34);
    int boards = 0;
    int held = 0;
    int found = 0;    // boards Solve proved
    int decided = 0;  // of those, the boards the exact search could tell within its limit
    for (int16_t width = 0; width < 4; ++width) {
        for (int16_t height = 0; height < 4; ++height) {
            for (const int16_t numbers : {0, 6, 7, 13}) {  // 0-3, 0-9, 1-3, 1-9
                for (int k = 0; k < 20; ++k, ++boards) {
                    SCOPED_TRACE(::testing::Message() << "board " << boards);
                    const BoardState s = PlayReachable(random, {0, numbers, width, height});
                    ASSERT_TRUE(MeetsBoardInvariants(s));
                    held += s.Held ? 1 : 0;
                    const Solution solution = Solve(s);
                    ChangingAtMost exact(s);
                    if (solution.Outcome == SolveOutcome::None) {
                        const std::optional<bool> any = exact(PlacedOn(s));
                        decided += any ? 1 : 0;
                        ASSERT_NE(any, std::optional<bool>(true)) << "an arrangement exists";
                        continue;
                    }
                    ASSERT_TRUE(solution.HasArrangement());
                    ASSERT_TRUE(MeetsEveryClue(s, solution.Cells));
                    ASSERT_EQ(solution.Moves, MovedBy(s, solution.Cells));
                    if (solution.Outcome != SolveOutcome::Found) continue;
                    ++found;
                    const std::optional<bool> fewer = exact(solution.Moves - 1);
                    decided += fewer ? 1 : 0;
                    ASSERT_NE(fewer, std::optional<bool>(true)) << "an arrangement moves fewer";
                }
            }
        }
    }
    EXPECT_GT(held, boards / 10);
    // The comparison means something only where the exact search could tell.
    EXPECT_GT(decided, found * 9 / 10);
}

// The prices' bound on reachable boards up to 4 x 4 against the fewest moves an exhaustive search
// finds: never above them, often above what the lines alone can tell, and often all of them.
TEST(PriceBound, NeverAboveTheFewestMovesAndSeesWhatTheLinesMiss) {
    Random random(3434);
    int boards = 0;
    int beyondLines = 0;
    int reached = 0;
    for (int16_t width = 0; width < 3; ++width) {
        for (int16_t height = 0; height < 3; ++height) {
            for (const int16_t numbers : {0, 6, 13}) {  // 0-3, 0-9, 1-9
                for (int k = 0; k < 40; ++k) {
                    SCOPED_TRACE(::testing::Message() << "board " << boards);
                    const BoardState s = PlayReachable(random, {0, numbers, width, height});
                    const int kept = EveryArrangement(s).MostKept();
                    if (kept < 0) continue;
                    ++boards;
                    const int fewest = PlacedOn(s) - kept;
                    const std::optional<solver::SolverBoard> p = solver::ReadSolverBoard(s);
                    ASSERT_TRUE(p);
                    solver::Budget budget(kSolverBudget);
                    const int lines = solver::Searcher(*p, budget, p->answer).LowerBound();
                    solver::PriceBound prices(*p);
                    const int bound = prices.Climb(budget, 2000, fewest);
                    ASSERT_LE(bound, fewest);
                    beyondLines += bound > lines ? 1 : 0;
                    reached += bound == fewest && fewest > 0 ? 1 : 0;
                }
            }
        }
    }
    EXPECT_GT(boards, 300);
    EXPECT_GT(beyondLines, boards / 8);
    EXPECT_GT(reached, boards / 3);
}

// Steps from a Solve of each kind of board a player meets: each moves a tile, keeps the tiles,
// and makes progress (a wrong tile out, a wanted one in, or the board rated).
TEST(NextHintStep, MakesProgressOnEveryKindOfBoard) {
    Random random(28);
    const auto deal = [&](int16_t numbers) {
        BoardState s;
        NewGame(s, {0, numbers, 6, 6}, random);
        return s;
    };
    // Each hole of an 8 x 8 deal given the tile of its answer, in reading order, but `wrong`
    // of them that get the next hole's tile; `left` holes stay empty.
    const auto placed = [&](int16_t numbers, int wrong, int left) {
        BoardState s = deal(numbers);
        std::vector<Cell> holes;
        for (int y = s.AreaY1; y <= s.AreaY2; ++y) {
            for (int x = s.AreaX1; x <= s.AreaX2; ++x)
                holes.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y)});
        }
        for (size_t h = 0; h + static_cast<size_t>(left) < holes.size(); ++h) {
            const bool swapped = static_cast<int>(h) < 2 * wrong;
            const Cell want = holes[swapped ? h ^ 1 : h];
            for (int i = 0; i < kBoardCells * kBoardCells; ++i) {
                const int x = i % kBoardCells;
                const int y = i / kBoardCells;
                if (s.Kind(x, y) != Tile || !s.IsOutsideArea(x, y) ||
                    s.Num(x, y) != s.Ans(want.X, want.Y))
                    continue;
                Lift(s, x, y);
                Drop(s, holes[h].X, holes[h].Y);
                break;
            }
        }
        return s;
    };
    const auto unrated = [&] {
        // 0 1 / 1 0, solved, then a 0 lifted off it onto the floor.
        BoardState s;
        ScriptedRandom script({Pick(0, 4), Pick(1, 4), Pick(1, 4), Pick(0, 4)}, Random(9));
        NewGame(s, {0, 0, 0, 0}, script);
        Put(s, 1, 0, 1);
        Put(s, 0, 1, 1);
        Lift(s, 6, 6);
        Drop(s, 0, 0);
        return s;
    };
    const auto full = [&] {
        // The same with the area full again but the board not checked since.
        BoardState s = unrated();
        Vacate(s, 0, 0);
        Place(s, 6, 6, 0);
        return s;
    };

    const struct {
        const char* name;
        BoardState board;
        std::optional<int> moves;  // the fewest, where the kind tells
    } cases[] = {
        {"a fresh 8 x 8 deal, 1-9", deal(13), 0},
        {"a fresh 8 x 8 deal, 0-3", deal(0), 0},
        {"8 x 8, all but 4 holes as dealt", placed(13, 0, 4), 0},
        {"8 x 8, two pairs swapped, 6 holes empty", placed(6, 2, 6), std::nullopt},
        {"8 x 8, every hole filled, two pairs swapped", placed(13, 2, 0), std::nullopt},
        {"0 1 / 1 0 met but unrated, a hole left", unrated(), 0},
        {"0 1 / 1 0 met but unrated, the area full", full(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoardState s = c.board;
        ASSERT_EQ(s.Result, Rating::None);
        const Solution solution = Solve(s);
        ASSERT_TRUE(solution.HasArrangement());
        if (c.moves) {
            EXPECT_EQ(solution.Outcome, SolveOutcome::Found);
            EXPECT_EQ(solution.Moves, *c.moves);
        }
        const std::optional<HintStep> step = NextHintStep(s, solution.Cells);
        ASSERT_TRUE(step.has_value());
        const BoardState before = s;
        Take(s, *step);
        EXPECT_TRUE(TilesKept(before, s));
        EXPECT_NE(s, before);
        const bool out = InArea(before, step->From) && !InArea(before, step->To);
        const bool in = InArea(before, step->To) && !InArea(before, step->From);
        EXPECT_TRUE(s.Result != Rating::None || out || in) << "no progress";
        if (out) {
            EXPECT_NE(before.Num(step->From.X, step->From.Y),
                      solution.Cells.Num(step->From.X, step->From.Y));
        }
    }
}

}  // namespace
}  // namespace tessaly
