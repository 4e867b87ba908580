/*
 * Plays 20,000 pseudo-random events straight into the board's input functions, with no window, and
 * checks the whole board after each one. Two things are carried from event to event: `dealt`, a
 * copy of the board as last dealt, which tells the cells that may not change, and `count`, the
 * number of tiles there should be, the one in hand included. An event that deals must renew both,
 * and one that solves the board renews `count`, before the checks run. The generators start from
 * constants, so the same build repeats the same run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "tests/support/recording_surface.h"
#include "window/board_input.h"

namespace tessaly {
namespace {

// A tile in hand is not on the board and so not counted here; the caller adds it.
int BoardTiles(const BoardState& s) {
    int tiles = 0;
    for (int y = 0; y < kBoardCells; ++y) {
        for (int x = 0; x < kBoardCells; ++x)
            tiles += s.Kind(x, y) == Tile;
    }
    return tiles;
}

// Both bounds belong to the area, hence the + 1: columns 6 to 7 and rows 6 to 7 make 2 * 2 = 4
// cells.
int AreaCells(const BoardState& s) {
    return (s.AreaX2 - s.AreaX1 + 1) * (s.AreaY2 - s.AreaY1 + 1);
}

// What must hold between any two events, whatever the player does.
void ExpectInvariants(const BoardState& s, const BoardState& dealt) {
    bool allZero = true;
    for (int y = s.AreaY1; y <= s.AreaY2; ++y) {
        // The sum starts from the clue left of the row and must equal the tally right of it: a
        // clue of -5 with tiles 2 and 3 gives 0. The columns below work alike, from top to bottom.
        int total = s.Num(s.AreaX1 - 1, y);
        for (int x = s.AreaX1; x <= s.AreaX2; ++x) {
            ASSERT_TRUE(s.Kind(x, y) == Hole || s.Kind(x, y) == Tile) << x << "," << y;
            total += s.Num(x, y);
        }
        ASSERT_EQ(s.Num(s.AreaX2 + 1, y), total) << "row tally " << y;
        allZero = allZero && total == 0;
    }
    for (int x = s.AreaX1; x <= s.AreaX2; ++x) {
        int total = s.Num(x, s.AreaY1 - 1);
        for (int y = s.AreaY1; y <= s.AreaY2; ++y)
            total += s.Num(x, y);
        ASSERT_EQ(s.Num(x, s.AreaY2 + 1), total) << "column tally " << x;
        allZero = allZero && total == 0;
    }
    // Holds one way only: a rating needs every tally at zero, but zero tallies with no rating are
    // let pass.
    if (!allZero) {
        ASSERT_EQ(s.Result, 0);
    }
    ASSERT_TRUE(s.Result >= 0 && s.Result <= 2);
    // -1 is an empty hand, because 0 is a tile like the others.
    ASSERT_TRUE(s.Held >= -1 && s.Held <= 9);
    for (int y = 0; y < kGridSize; ++y) {
        for (int x = 0; x < kGridSize; ++x) {
            const int16_t kind = dealt.Kind(x, y);
            // Row and column 14 lie just past the 14 x 14 board and must stay blank.
            if (x == 14 || y == 14) {
                ASSERT_EQ(s.Kind(x, y), Floor);
                ASSERT_EQ(s.Num(x, y), 0);
            } else if (kind == Clue || kind == Corner) {
                ASSERT_EQ(s.Kind(x, y), kind) << x << "," << y;
                ASSERT_EQ(s.Num(x, y), dealt.Num(x, y)) << x << "," << y;
            } else if (kind == Tally) {
                // Only the kind is fixed; the number follows the tiles and was checked against the
                // sums above.
                ASSERT_EQ(s.Kind(x, y), Tally) << x << "," << y;
            } else if (s.Kind(x, y) == Tile) {
                ASSERT_GE(s.Num(x, y), 0);
                ASSERT_LE(s.Num(x, y), 9);
            }
        }
    }
}

TEST(PlayFuzz, ThousandsOfRandomEventsKeepTheBoardSound) {
    test::RecordingSurface surface;
    Random random(4242);
    Game g(surface, random);
    g.State.Held = -1;
    g.Lists = {0, 0, 0, 0};  // small areas with zeros solve often
    Deal(g);
    BoardState dealt = g.State;
    int count = AreaCells(g.State);

    std::mt19937 pick(99);
    const auto coordinate = [&]() -> float {
        // Five cases in eight are awkward on purpose: the exact edges, points from -400 to 799,
        // values too large for an int, NaN, which fails every ordered comparison, and the
        // infinities. The rest fall between 0 and 448.
        switch (pick() % 8) {
            case 0:
                return static_cast<float>(pick() % 2 ? 0 : 448);
            case 1:
                return static_cast<float>(static_cast<int>(pick() % 1200) - 400);
            case 2:
                return (pick() % 2 ? 1 : -1) * 1e30f;
            case 3:
                return std::numeric_limits<float>::quiet_NaN();
            case 4:
                return (pick() % 2 ? 1 : -1) * std::numeric_limits<float>::infinity();
            default:
                return static_cast<float>(pick() % 44801) / 100.0f;
        }
    };
    // Presses must be on the surface to be useful, so most of them are.
    const auto onBoard = [&] { return static_cast<float>(pick() % 4481) / 10.0f; };

    for (int event = 0; event < 20000; ++event) {
        surface.calls.clear();  // only the board matters here, not what was drawn
        const int16_t resultBefore = g.State.Result;
        bool dealtNow = false;
        switch (pick() % 20) {
            case 0:
            case 1:
            case 2:
            case 3:
            case 4:
                BoardPress(g, 1, 0, onBoard(), onBoard());
                break;
            case 5:
                BoardPress(g, 1, 0, coordinate(), coordinate());
                break;
            case 6:
            case 7:
            case 8:
            case 9:
            case 10:
                BoardMove(g, 1, 0, coordinate(), coordinate());
                break;
            case 11:
            case 12:
            case 13:
            case 14:
            case 15:
                BoardRelease(g, 1, 0, pick() % 3 ? onBoard() : coordinate(),
                             pick() % 3 ? onBoard() : coordinate());
                break;
            case 16:
                // Read before the call, since a double click deals only on a solved board and the
                // deal replaces the result. On an unsolved board the old `dealt` stays, so an
                // unexpected deal would show up.
                dealtNow = g.State.Result != 0;
                BoardDoubleClick(g);
                break;
            case 17:
                // About one event in 200 deals afresh, which leaves time to play each board.
                if (pick() % 10 == 0) {
                    g.Lists = {g.Lists.Type, static_cast<int16_t>(pick() % 14),
                               static_cast<int16_t>(pick() % 7), static_cast<int16_t>(pick() % 7)};
                    Deal(g);
                    dealtNow = true;
                }
                break;
            case 18:
                g.Lists.Type = static_cast<int16_t>(pick() % 5);
                // `dealtNow` stays false, so a change of theme must leave the cells as they were.
                ChooseTheme(g);
                break;
            default:
                // The way the player solves: put each answer number where it belongs.
                for (int y = g.State.AreaY1; y <= g.State.AreaY2 && g.State.Held == -1; ++y) {
                    for (int x = g.State.AreaX1; x <= g.State.AreaX2; ++x) {
                        if (g.State.Kind(x, y) != Hole) continue;
                        for (int i = 0; i < 196 && g.State.Held == -1; ++i) {
                            const int cx = i % 14;
                            const int cy = i / 14;
                            // Tiles already in the area are left alone, as lifting one would open
                            // another hole.
                            if (g.State.Kind(cx, cy) == Tile && g.State.IsOutsideArea(cx, cy) &&
                                g.State.Num(cx, cy) == g.State.Ans(x, y)) {
                                BoardPress(g, 1, 0, cx * 32 + 16.0f, cy * 32 + 16.0f);
                            }
                        }
                        if (g.State.Held != -1)
                            BoardRelease(g, 1, 0, x * 32 + 16.0f, y * 32 + 16.0f);
                        // Leaves the row after its first hole, filled or not, so one event fills
                        // at most one hole a row; a 2 x 2 area takes two or more.
                        break;
                    }
                }
                break;
        }
        const int held = g.State.Held != -1;
        if (dealtNow) {
            dealt = g.State;
            // A tile in hand outlasts a deal and comes on top of the new ones: a 2 x 2 area then
            // counts 4 + 1 = 5.
            count = AreaCells(g.State) + held;
        } else if (g.State.Result != 0 && resultBefore == 0) {
            // Solving leaves just as many tiles as the area has cells, so a surplus one kept
            // through a deal is gone and `count` falls from 5 to 4.
            ASSERT_EQ(BoardTiles(g.State), AreaCells(g.State)) << "a solved board, event " << event;
            count = AreaCells(g.State) + held;
        }
        ASSERT_EQ(BoardTiles(g.State) + held, count) << "tiles only move, event " << event;
        // A fatal check inside the helper only returns from the helper; this wrapper ends the test
        // as well.
        ASSERT_NO_FATAL_FAILURE(ExpectInvariants(g.State, dealt)) << "event " << event;
    }
}

}  // namespace
}  // namespace tessaly
