#include "play/board_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <tuple>
#include <vector>

#include "play/play.h"
#include "tests/support/deals.h"
#include "tests/support/recording_surface.h"
#include "tests/support/shown_play.h"
#include "view/board_painting.h"

namespace tessaly {
namespace {

using enum CellKind;
using enum BoardKey;

// The 2 x 2 board of rows "1 2" and "2 1" ("1-3"): play area (6..7, 6..7), clues in column 5
// and row 5, tallies in column 8 and row 8, tiles 1 2 2 1 parked on (0..3, 0). The board has the
// focus, as it has from start-up.
class BoardKeys : public ::testing::Test {
  protected:
    BoardKeys() {
        Show(Resume(play, test::DealOneTwoTwoOne(), test::kTwoByTwoOneToThree));
        Show(BoardFocus(play, true));
    }

    // What an operation did, shown on the picture as the window shows it.
    void Show(const Report& report) { picture.Show(play, report); }
    const DrawState& Shown() const { return picture.Shown(); }
    void Key(BoardKey key) { Show(BoardKeyPress(play, key)); }
    // Shows the cursor, then walks it to (x, y) from wherever it is.
    void CursorTo(int x, int y) { WalkTo(play, picture, x, y); }
    static void WalkTo(Play& p, test::ShownPicture& shown, int x, int y) {
        if (!p.Cursor().Shown()) shown.Show(p, BoardKeyPress(p, Space));
        // A step more than the board is wide ends the walk of a key that does not move it.
        for (int steps = 0; p.Cursor().At().X != x && steps <= kBoardCells; ++steps)
            shown.Show(p, BoardKeyPress(p, p.Cursor().At().X < x ? Right : Left));
        for (int steps = 0; p.Cursor().At().Y != y && steps <= kBoardCells; ++steps)
            shown.Show(p, BoardKeyPress(p, p.Cursor().At().Y < y ? Down : Up));
        ASSERT_EQ(p.Cursor().At(), (Cell{static_cast<int16_t>(x), static_cast<int16_t>(y)}));
    }
    void LiftOrDropAt(int x, int y) {
        CursorTo(x, y);
        Key(Space);
    }
    Cell At() const { return play.Cursor().At(); }
    // The sprites drawn since the last call, as (sprite, cell x, cell y) for whole cells.
    std::vector<test::SpriteCopy> Sprites() {
        std::vector<test::SpriteCopy> sprites = surface.All<test::SpriteCopy>();
        surface.calls.clear();
        return sprites;
    }

    test::RecordingSurface surface;
    Random random{5};
    Play play{random};
    test::ShownPicture picture{surface};
    const BoardState& s = play.Board();
};

TEST_F(BoardKeys, TheFirstKeyOnlyShowsTheCursorOnThePlayAreasTopLeftCell) {
    for (const BoardKey first :
         {Left, Right, Up, Down, RowStart, RowEnd, ColumnTop, ColumnBottom, Space}) {
        Play fresh(random);
        test::ShownPicture shown(surface);
        shown.Show(fresh, Resume(fresh, test::DealOneTwoTwoOne(), test::kTwoByTwoOneToThree));
        const BoardState dealt = fresh.Board();
        shown.Show(fresh, BoardKeyPress(fresh, first));
        EXPECT_FALSE(fresh.Cursor().Shown()) << "not before the board has the focus";
        shown.Show(fresh, BoardFocus(fresh, true));
        const Report report = BoardKeyPress(fresh, first);
        shown.Show(fresh, report);
        EXPECT_TRUE(fresh.Cursor().Shown());
        EXPECT_EQ(fresh.Cursor().At(), (Cell{6, 6})) << static_cast<int>(first);
        EXPECT_EQ(fresh.Board(), dealt) << "nothing else happens";
        EXPECT_EQ(report.Did, Operation::Other) << "a Space that only shows the cursor";
    }
}

TEST_F(BoardKeys, EachKeyMovesOneCellOrToALineEndAndStopsAtTheBoardsEdges) {
    const struct {
        Cell from;
        BoardKey key;
        Cell to;
    } cases[] = {
        {{6, 6}, Left, {5, 6}},       {{6, 6}, Right, {7, 6}},
        {{6, 6}, Up, {6, 5}},         {{6, 6}, Down, {6, 7}},
        {{6, 6}, RowStart, {0, 6}},   {{6, 6}, RowEnd, {13, 6}},
        {{6, 6}, ColumnTop, {6, 0}},  {{6, 6}, ColumnBottom, {6, 13}},
        {{0, 0}, Left, {0, 0}},       {{0, 0}, Up, {0, 0}},
        {{0, 0}, RowStart, {0, 0}},   {{0, 0}, ColumnTop, {0, 0}},
        {{13, 13}, Right, {13, 13}},  {{13, 13}, Down, {13, 13}},
        {{13, 13}, RowEnd, {13, 13}}, {{13, 13}, ColumnBottom, {13, 13}},
        {{0, 13}, Left, {0, 13}},     {{0, 13}, Down, {0, 13}},
        {{0, 13}, Up, {0, 12}},       {{13, 0}, Right, {13, 0}},
        {{13, 0}, Up, {13, 0}},       {{13, 0}, Left, {12, 0}},
        {{13, 0}, RowStart, {0, 0}},  {{0, 13}, ColumnTop, {0, 0}},
    };
    for (const auto& c : cases) {
        CursorTo(c.from.X, c.from.Y);
        surface.calls.clear();
        Key(c.key);
        EXPECT_EQ(At(), c.to) << "from " << c.from.X << "," << c.from.Y << " key "
                              << static_cast<int>(c.key);
        // The ring lies over the picture: a step draws nothing on it.
        EXPECT_EQ(Shown().Ring, c.to);
        EXPECT_TRUE(surface.calls.empty());
    }
}

// F2 and Shift+F2 go round the tiles outside the play area in reading order, from the cursor,
// carrying a held tile; F3 goes to the play area's first empty cell; each key shows the cursor
// at once. Where nothing is found, or the cursor stands on the cell already, words say so.
TEST_F(BoardKeys, TheFindingKeysGoRoundTheLooseTilesAndToTheFirstEmptyCell) {
    const auto go = [&](BoardKey key) {
        const Report report = BoardKeyPress(play, key);
        const Operation did = report.Did;
        Show(report);
        return did;
    };
    ASSERT_FALSE(play.Cursor().Shown());
    EXPECT_EQ(go(NextTile), Operation::Other);  // from the play area's corner, round to (0, 0)
    EXPECT_TRUE(play.Cursor().Visible());
    EXPECT_EQ(At(), (Cell{0, 0}));
    const std::vector<Cell> expected = {{1, 0}, {2, 0}, {3, 0}, {0, 0}};
    for (const Cell& cell : expected) {
        go(NextTile);
        EXPECT_EQ(At(), cell);
    }
    go(PreviousTile);
    EXPECT_EQ(At(), (Cell{3, 0}));
    EXPECT_EQ(go(FirstEmpty), Operation::Other);
    EXPECT_EQ(At(), (Cell{6, 6}));
    EXPECT_EQ(go(FirstEmpty), Operation::Here);

    LiftOrDropAt(1, 0);  // tile 2 in hand, carried by the keys
    go(PreviousTile);
    EXPECT_EQ(At(), (Cell{0, 0}));
    EXPECT_TRUE(play.Cursor().Carries());
    go(FirstEmpty);
    Key(Space);
    EXPECT_EQ(s.Num(6, 6), 2);
    go(FirstEmpty);
    EXPECT_EQ(At(), (Cell{7, 6}));
    EXPECT_EQ(go(Tell), Operation::Tell);
    EXPECT_EQ(At(), (Cell{7, 6}));

    // A board with every tile in the play area: nothing to find.
    BoardState full = s;
    for (int x = 0; x < 4; ++x)
        test::Vacate(full, x, 0);
    test::Place(full, 7, 6, 1);
    test::Place(full, 6, 7, 1);
    test::Place(full, 7, 7, 2);
    Show(Resume(play, full, test::kTwoByTwoOneToThree));
    full = s;  // as resumed: checked, and rated
    EXPECT_EQ(go(NextTile), Operation::NoLooseTile);
    EXPECT_EQ(go(PreviousTile), Operation::NoLooseTile);
    EXPECT_EQ(go(FirstEmpty), Operation::NoEmptyCell);
    EXPECT_EQ(s, full) << "the keys that find change no board";
}

TEST_F(BoardKeys, SpaceLiftsATileAndDropsOnlyOnFloorOrHole) {
    // Without a tile held, only a Tile lifts; with one held, only Floor and Hole take it.
    const struct {
        int x, y;
        CellKind kind;
        bool lifts;  // with no tile held
        bool takes;  // with tile 2 held
    } cases[] = {
        {1, 0, Tile, true, false},  {10, 10, Floor, false, true}, {6, 6, Hole, false, true},
        {5, 6, Clue, false, false}, {8, 7, Tally, false, false},  {5, 5, Corner, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        Play fresh(random);
        test::ShownPicture shown(surface);
        shown.Show(fresh, Resume(fresh, s, test::kTwoByTwoOneToThree));
        shown.Show(fresh, BoardFocus(fresh, true));
        ASSERT_EQ(fresh.Board().Kind(c.x, c.y), c.kind);
        const auto press = [&](int x, int y) {
            WalkTo(fresh, shown, x, y);
            shown.Show(fresh, BoardKeyPress(fresh, Space));
        };
        press(c.x, c.y);
        EXPECT_EQ(fresh.Board().Held.has_value(), c.lifts);
        if (c.lifts) {
            EXPECT_EQ(fresh.Board().Kind(c.x, c.y), Floor) << "lifted from outside the area";
            continue;
        }
        press(2, 0);  // tile 2 in hand
        ASSERT_EQ(fresh.Board().Held, 2);
        const BoardState held = fresh.Board();
        press(c.x, c.y);
        if (c.takes) {
            EXPECT_EQ(fresh.Board().Held, std::nullopt);
            EXPECT_EQ(fresh.Board().Kind(c.x, c.y), Tile);
            EXPECT_EQ(fresh.Board().Num(c.x, c.y), 2);
            // A drop into the play area checks the board: its row's tally counts the tile.
            if (c.kind == Hole) {
                EXPECT_EQ(fresh.Board().Num(8, 6), -1);
            }
        } else {
            EXPECT_EQ(fresh.Board(), held) << "refused: the tile stays held";
        }
    }
}

TEST_F(BoardKeys, TheCursorCarriesTheHeldTileAndARefusedDropKeepsIt) {
    LiftOrDropAt(0, 0);
    ASSERT_EQ(s.Held, 1);
    EXPECT_EQ(s.Kind(0, 0), Floor);
    EXPECT_EQ(play.Drag().GrabDX, 15);
    Sprites();

    Key(Right);  // onto tile 2 at (1, 0)
    EXPECT_EQ(OverlayOf(Shown()), (Overlay{TileLook{0, 1, 32, 0}, Cell{1, 0}}))
        << "the tile on the cursor's cell, the ring over it";
    EXPECT_TRUE(surface.calls.empty()) << "nothing drawn on the picture";

    Key(Space);  // a Tile: refused
    EXPECT_EQ(s.Held, 1);
    EXPECT_EQ(s.Num(1, 0), 2);
    LiftOrDropAt(6, 6);
    EXPECT_EQ(s.Held, std::nullopt);
    EXPECT_EQ(s.Num(6, 6), 1);
    EXPECT_EQ(play.UndoSteps(), 1u) << "a keyboard move is an undo step like a drag";
}

TEST_F(BoardKeys, AMouseReleaseDropsATileTheKeysLiftedUnderThePointer) {
    LiftOrDropAt(1, 0);
    ASSERT_EQ(s.Held, 2);
    Show(BoardMove(play, 7 * 32 + 3, 6 * 32 + 29));  // the tile follows the pointer now
    EXPECT_FALSE(play.Cursor().Carries());
    Show(BoardRelease(play, 7 * 32 + 3, 6 * 32 + 29));
    EXPECT_EQ(s.Held, std::nullopt);
    EXPECT_EQ(s.Num(7, 6), 2) << "the cell under the pointer";

    // Released at once, with no move, it lands under the pointer too.
    LiftOrDropAt(2, 0);
    Show(BoardRelease(play, 6 * 32 + 31, 7 * 32));
    EXPECT_EQ(s.Num(6, 7), 2);
}

TEST_F(BoardKeys, AMousePressHidesTheCursorUntilTheNextKeyWhichBringsItBackWhereItWas) {
    CursorTo(3, 9);
    Show(BoardPress(play, 100, 400));
    EXPECT_FALSE(play.Cursor().Visible());
    EXPECT_EQ(Shown().Ring, std::nullopt) << "no ring after a mouse press";
    Show(RepaintBoard(play));
    EXPECT_EQ(Shown().Ring, std::nullopt);
    Key(Left);
    EXPECT_EQ(At(), (Cell{3, 9})) << "the key only shows it again";
    EXPECT_EQ(Shown().Ring, (Cell{3, 9}));
}

TEST_F(BoardKeys, TheCursorShowsOnlyWhileTheBoardHasTheFocusAndSurvivesRepaints) {
    CursorTo(6, 7);
    LiftOrDropAt(2, 0);
    ASSERT_EQ(s.Held, 2);
    surface.calls.clear();
    Show(BoardFocus(play, false));
    EXPECT_EQ(OverlayOf(Shown()), (Overlay{TileLook{0, 2, 64, 0}, std::nullopt}))
        << "the ring goes, the tile stays on its cell";
    EXPECT_TRUE(surface.calls.empty());
    Show(ChooseTileSet(play, 3));  // a full repaint while the focus is elsewhere
    EXPECT_EQ(OverlayOf(Shown()), Overlay{}) << "a change of the board hides the tile";
    Show(BoardFocus(play, true));
    EXPECT_EQ(OverlayOf(Shown()), (Overlay{TileLook{3, 2, 64, 0}, Cell{2, 0}}))
        << "the carried tile, in the new set, and the ring";
    Show(Deal(play));  // a deal keeps the held tile on the cursor
    EXPECT_EQ(s.Held, 2);
    EXPECT_EQ(Shown().HeldTile, (TileLook{3, 2, 64, 0}));
}

// A tile the pointer holds over the ring's cell stays over the board when the focus takes the
// ring away: the picture is not touched.
TEST_F(BoardKeys, ATileThePointerHoldsOverTheRingStaysWholeWhenTheFocusGoes) {
    LiftOrDropAt(1, 0);
    ASSERT_EQ(s.Held, 2);
    // Grabbed 15 pixels in: its corner at (37, -5), over (1, 0).
    Show(BoardMove(play, 32 + 20, 10));
    surface.calls.clear();
    Show(BoardFocus(play, false));
    EXPECT_EQ(OverlayOf(Shown()), (Overlay{TileLook{0, 2, 37, -5}, std::nullopt}));
    EXPECT_TRUE(surface.calls.empty());
}

TEST_F(BoardKeys, UndoAndClosingPutAKeyboardHeldTileBackLikeAMouseHeldOne) {
    LiftOrDropAt(1, 0);
    CursorTo(12, 12);
    const Report undone = Undo(play);
    Show(undone);
    ASSERT_NE(undone.Board, Change::None);
    EXPECT_EQ(s.Held, std::nullopt);
    EXPECT_EQ(s.Num(1, 0), 2);
    EXPECT_EQ(play.UndoSteps(), 0u);
    LiftOrDropAt(1, 0);
    Show(PutBackHeldTile(play));
    EXPECT_EQ(s.Kind(1, 0), Tile);
    EXPECT_EQ(s.Num(1, 0), 2);
}

TEST_F(BoardKeys, TheCursorCrossesTheBannerWithoutDrawingIt) {
    for (const auto& [fx, tx, ty] : {std::tuple{0, 6, 6}, {1, 7, 6}, {2, 6, 7}, {3, 7, 7}}) {
        LiftOrDropAt(fx, 0);
        LiftOrDropAt(tx, ty);
    }
    ASSERT_EQ(s.Result, Rating::Perfect);
    CursorTo(7, 3);  // under the banner, above the play area
    surface.calls.clear();
    Key(Up);
    Key(Left);
    EXPECT_EQ(Shown().Ring, (Cell{6, 2}));
    EXPECT_TRUE(surface.calls.empty()) << "the ring lies over the banner, not in it";
}

}  // namespace
}  // namespace tessaly
