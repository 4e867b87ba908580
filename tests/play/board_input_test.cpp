#include "play/board_input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "play/play.h"
#include "tests/support/deals.h"
#include "tests/support/shown_play.h"

namespace tessaly {
namespace {

using enum CellKind;
using test::Pick;
using test::ScriptedRandom;

// Keeps the sprite copies.
class SpriteLog final : public Surface {
  public:
    struct Copy {
        int sheet;
        int sprite;
        double x;
        double y;
        // Lets a test compare a whole list of copies in one expectation; the stream operator makes
        // a mismatch readable.
        bool operator==(const Copy&) const = default;
        friend std::ostream& operator<<(std::ostream& out, const Copy& c) {
            return out << "sprite " << c.sprite << " of sheet " << c.sheet << " at " << c.x << ","
                       << c.y;
        }
    };
    std::vector<Copy> copies;

    void CopySprite(int sheet, int sprite, double x, double y) override {
        copies.push_back({sheet, sprite, x, y});
    }
    bool SelectFont(std::string_view) override { return true; }
    void SetFontSize(int) override {}
    void SetTextColor(Rgb) override {}
    double TextWidth(std::string_view text) override { return 6.0 * text.size(); }
    double TextHeight(std::string_view) override { return 12.0; }
    void DrawText(std::string_view, int, int) override {}
    void FillRect(int, int, int, int, Rgb) override {}
};

// Middle pixel of a cell on either axis, with cells 32 pixels wide: cell 6 gives 6 * 32 + 16 =
// 208.
float Centre(int cell) {
    return static_cast<float>(cell * 32 + 16);
}

// A 2 x 2 board of rows "1 2" and "2 1" ("1-3"), its tiles parked at (0, 0) to (3, 0).
class BoardInput : public ::testing::Test {
  protected:
    BoardInput() {
        // Drawn whole on the picture, as the window shows it from the start.
        Show(Resume(play, test::DealOneTwoTwoOne(), test::kTwoByTwoOneToThree));
        log.copies.clear();
    }

    // What an operation did, shown on the picture as the window shows it.
    void Show(const Report& report) { picture.Show(play, report); }
    const DrawState& Shown() const { return picture.Shown(); }
    void Drag(int fromX, int fromY, int toX, int toY) {
        Show(BoardPress(play, Centre(fromX), Centre(fromY)));
        Show(BoardMove(play, Centre(toX), Centre(toY)));
        Show(BoardRelease(play, Centre(toX), Centre(toY)));
    }

    SpriteLog log;
    Random random{11};
    Play play{random};
    test::ShownPicture picture{log};
    const BoardState& s = play.Board();
    const PointerDrag& drag = play.Drag();
};

// The parked tiles are 1, 2, 2, 1, and these drags put them into the holes as rows "1 2" and "2
// 1". No rating appears until the last hole is filled.
TEST_F(BoardInput, PlayingTheDealtAnswerRatesPerfect) {
    Drag(0, 0, 6, 6);
    Drag(1, 0, 7, 6);
    Drag(2, 0, 6, 7);
    EXPECT_EQ(s.Result, Rating::None);
    Drag(3, 0, 7, 7);
    EXPECT_EQ(s.Result, Rating::Perfect);
    EXPECT_EQ(s.Held, std::nullopt);
}

// Fills the holes with rows "2 1" and "1 2", which solves the board but is not the dealt answer,
// so the lower rating is due.
TEST_F(BoardInput, TheSwappedArrangementRatesCleared) {
    Drag(1, 0, 6, 6);
    Drag(0, 0, 7, 6);
    Drag(3, 0, 6, 7);
    Drag(2, 0, 7, 7);
    EXPECT_EQ(s.Result, Rating::Cleared);
}

TEST_F(BoardInput, PressLiftsATileAndLeavesFloorOutsideAndHoleInside) {
    Show(BoardPress(play, 5.4f, 20.6f));
    EXPECT_EQ(s.Held, 1);
    EXPECT_EQ(s.Kind(0, 0), Floor);
    EXPECT_EQ(s.Num(0, 0), 0);
    EXPECT_EQ(drag.GrabDX, 5);
    EXPECT_EQ(drag.GrabDY, 21);
    EXPECT_EQ(log.copies, (std::vector<SpriteLog::Copy>{{0, 10, 0, 0}})) << "its cell, now Floor";
    EXPECT_EQ(Shown().HeldTile, (TileLook{0, 1, 0, 0})) << "the tile shows over its old cell";

    Show(BoardRelease(play, Centre(6), Centre(6)));
    Show(BoardPress(play, Centre(6), Centre(6)));
    EXPECT_EQ(s.Kind(6, 6), Hole);
    EXPECT_EQ(s.Held, 1);
}

TEST_F(BoardInput, PressOnAnythingButATileWritesOnlyTheDragFields) {
    for (float x : {Centre(5), Centre(6), Centre(8), Centre(10), 448.0f}) {
        const BoardState before = s;
        log.copies.clear();
        Show(BoardPress(play, x, Centre(5)));
        EXPECT_EQ(s.Held, std::nullopt);
        EXPECT_TRUE(log.copies.empty()) << "no repaint";
        EXPECT_EQ(s.Kind, before.Kind);
        EXPECT_EQ(s.Num, before.Num);
        EXPECT_EQ(drag.DragY, 176) << "the press point";
    }
}

TEST_F(BoardInput, PressWhileHoldingChangesNothing) {
    Show(BoardPress(play, Centre(0), Centre(0)));
    const BoardState held = s;
    const PointerDrag heldDrag = drag;
    Show(BoardPress(play, Centre(1) + 3, Centre(0) - 7));
    EXPECT_EQ(s.Kind, held.Kind);
    EXPECT_EQ(drag, heldDrag);
    EXPECT_EQ(s.Held, 1);
}

TEST_F(BoardInput, PressesOffTheSurfaceAreIgnored) {
    const float inf = std::numeric_limits<float>::infinity();
    for (float v : {-0.6f, 448.6f, 1e30f, -1e30f, inf, std::nanf("")}) {
        const PointerDrag beforeDrag = drag;
        Show(BoardPress(play, v, 3.0f));
        Show(BoardPress(play, 3.0f, v));
        EXPECT_EQ(s.Held, std::nullopt) << v;
        EXPECT_EQ(drag, beforeDrag) << v;
    }
}

// A motion draws nothing on the picture: the held tile lies over it, where the widget draws it.
TEST_F(BoardInput, MoveTakesTheTileToTheNearestPixelAndDrawsNothingOnThePicture) {
    // Grab offset (10, 20); the tile still shows in its cell.
    Show(BoardPress(play, 10.0f, 20.0f));
    log.copies.clear();
    const struct {
        float x;
        float y;
        int16_t left;  // where the tile then shows: the nearest pixel, a half to the even one
        int16_t top;
    } moves[] = {
        {100.25f, 200.75f, 90, 181},
        {300.5f, 300.5f, 290, 280},
        {0.0f, 0.0f, -10, -20},
        {448.0f, 448.0f, 438, 428},
    };
    for (const auto& m : moves) {
        Show(BoardMove(play, m.x, m.y));
        EXPECT_EQ(Shown().HeldTile, (TileLook{0, 1, m.left, m.top})) << m.x << "," << m.y;
        EXPECT_EQ(drag.DragX, m.left);
        EXPECT_EQ(drag.DragY, m.top);
    }
    EXPECT_TRUE(log.copies.empty());
}

TEST_F(BoardInput, MoveEdgesAreInclusiveAndAMovePastThemIsIgnored) {
    Show(BoardPress(play, 31.0f, 0.0f));  // grab offset (31, 0)
    Show(BoardMove(play, 0.0f, 0.0f));
    EXPECT_EQ(drag.DragX, -31);
    Show(BoardMove(play, 448.0f, 448.0f));
    EXPECT_EQ(Shown().HeldTile, (TileLook{0, 1, 417, 448})) << "below the surface, all of it";
    for (float v : {-0.5f, 448.5f, std::nanf(""), std::numeric_limits<float>::infinity()}) {
        Show(BoardMove(play, v, 100.0f));
        Show(BoardMove(play, 100.0f, v));
        EXPECT_EQ(drag.DragX, 417) << v;
        EXPECT_EQ(Shown().HeldTile, (TileLook{0, 1, 417, 448})) << v;
    }
    EXPECT_EQ(log.copies, (std::vector<SpriteLog::Copy>{{0, 10, 0, 0}})) << "the lift alone";
}

TEST_F(BoardInput, ReleaseGoesToTheCellUnderTheTilesSixteenthPixel) {
    // Grab tile 1 at offset (0, 0); its left edge is then the release x.
    const struct {
        float left;
        int column;  // -1: refused
    } cases[] = {{32 * 9 + 16, 9}, {32 * 9 + 17, 10}, {-31 - 15, 0},
                 {-32 - 15, -1},   {448 - 15, -1},    {447 - 15, 13}};
    for (const auto& c : cases) {
        Play fresh(random);
        test::ShownPicture freshPicture(log);
        const auto show = [&](const Report& report) { freshPicture.Show(fresh, report); };
        show(Resume(fresh, s, test::kTwoByTwoOneToThree));
        show(BoardPress(fresh, 0.0f, 0.0f));
        ASSERT_EQ(fresh.Board().Held, 1);
        show(BoardRelease(fresh, c.left, 32 * 12 + 16));
        if (c.column < 0) {
            EXPECT_EQ(fresh.Board().Held, 1) << c.left;
        } else {
            EXPECT_EQ(fresh.Board().Held, std::nullopt) << c.left;
            EXPECT_EQ(fresh.Board().Kind(c.column, 12), Tile) << c.left;
            EXPECT_EQ(fresh.Board().Num(c.column, 12), 1) << c.left;
        }
    }
}

TEST_F(BoardInput, ReleaseAtAnyValueAToolkitCanSendIsRefusedWithoutHarm) {
    Show(BoardPress(play, Centre(0), Centre(0)));
    const float inf = std::numeric_limits<float>::infinity();
    for (float v : {1e30f, -1e30f, inf, -inf, std::nanf(""), 3e9f}) {
        Show(BoardRelease(play, v, Centre(3)));
        Show(BoardRelease(play, Centre(3), v));
        EXPECT_EQ(s.Held, 1) << v;
    }
}

TEST_F(BoardInput, DropOnAFrameCellOrATileIsRefusedAndTheTileFollowsOn) {
    Show(BoardPress(play, Centre(0), Centre(0)));
    for (auto [x, y] : {std::pair{5, 6}, {8, 6}, {5, 5}, {1, 0}}) {
        const BoardState before = s;
        Show(BoardRelease(play, Centre(x), Centre(y)));
        EXPECT_EQ(s.Held, 1);
        EXPECT_EQ(s.Kind, before.Kind);
    }
    Show(BoardMove(play, Centre(6), Centre(6)));   // it still follows
    Show(BoardPress(play, Centre(1), Centre(0)));  // ignored while holding
    Show(BoardRelease(play, Centre(6), Centre(6)));
    EXPECT_EQ(s.Held, std::nullopt);
    EXPECT_EQ(s.Kind(6, 6), Tile);
    EXPECT_EQ(s.Kind(1, 0), Tile);
}

TEST_F(BoardInput, DropOnFloorOnlyRepaintsAndChangesNoTally) {
    Show(BoardPress(play, Centre(1), Centre(0)));
    const BoardState lifted = s;
    Show(BoardRelease(play, Centre(12), Centre(12)));
    EXPECT_EQ(s.Kind(12, 12), Tile);
    EXPECT_EQ(s.Num(12, 12), 2);
    EXPECT_EQ(s.Num(8, 6), lifted.Num(8, 6));
}

TEST_F(BoardInput, DoubleClickDealsOnlyOnASolvedBoard) {
    Show(BoardDoubleClick(play));
    EXPECT_EQ(s.Kind(6, 6), Hole) << "unsolved: nothing happens";
    Drag(0, 0, 6, 6);
    Drag(1, 0, 7, 6);
    Drag(2, 0, 6, 7);
    Drag(3, 0, 7, 7);
    ASSERT_EQ(s.Result, Rating::Perfect);
    // A double click on a tile: press and release put it back, the board is solved again.
    Show(BoardPress(play, Centre(6), Centre(6)));
    EXPECT_EQ(s.Result, Rating::None);
    Show(BoardRelease(play, Centre(6), Centre(6)));
    EXPECT_EQ(s.Result, Rating::Perfect);
    Show(BoardDoubleClick(play));
    EXPECT_EQ(s.Result, Rating::None);
    EXPECT_EQ(s.Kind(6, 6), Hole) << "a new puzzle was dealt";
}

TEST_F(BoardInput, LiftingAZeroTileFromASolvedBoardDropsTheRatingWithoutACheck) {
    // Rows "0 2" and "1 0" ("0-3"); the 2 and the 1 solve it and zero tiles fill the rest.
    ScriptedRandom script({Pick(0, 4), Pick(2, 4), Pick(1, 4), Pick(0, 4),  //
                           Pick(0, 14), Pick(0, 14), Pick(1, 14), Pick(0, 14), Pick(2, 14),
                           Pick(0, 14), Pick(3, 14), Pick(0, 14)});
    BoardState zeros;
    NewGame(zeros, {0, 0, 0, 0}, script);
    Show(Resume(play, zeros, {0, 0, 0, 0}));
    Drag(1, 0, 7, 6);
    Drag(2, 0, 6, 7);
    ASSERT_EQ(s.Result, Rating::Perfect);
    EXPECT_EQ(s.Kind(0, 0), Floor) << "the parked zero tiles went with the solve";
    EXPECT_EQ(s.Kind(3, 0), Floor);
    const BoardState solved = s;
    Show(BoardPress(play, Centre(6), Centre(6)));
    EXPECT_EQ(s.Held, 0);
    // A check would find every tally still at 0 and rate the board again.
    EXPECT_EQ(s.Result, Rating::None);
    EXPECT_EQ(s.Num(8, 6), solved.Num(8, 6));
    Show(BoardRelease(play, Centre(12), Centre(12)));
    EXPECT_EQ(s.Result, Rating::None) << "a hole is left: rated again only by a later check";
}

TEST_F(BoardInput, ADealWhileHoldingKeepsTheTileWhichThenAddsOneToTheBoard) {
    Show(BoardPress(play, Centre(0), Centre(0)));
    Show(DealWith(play, {0, 13, 1, 1}));
    EXPECT_EQ(s.Held, 1);
    int before = 0;
    for (int y = 0; y < 14; ++y) {
        for (int x = 0; x < 14; ++x)
            before += s.Kind(x, y) == Tile;
    }
    Show(BoardRelease(play, Centre(13), Centre(13)));
    if (!s.Held) {
        int after = 0;
        for (int y = 0; y < 14; ++y) {
            for (int x = 0; x < 14; ++x)
                after += s.Kind(x, y) == Tile;
        }
        EXPECT_EQ(after, before + 1);
    } else {
        EXPECT_EQ(s.Kind(13, 13), Tile) << "refused only because the new deal put a tile there";
    }
}

TEST_F(BoardInput, PutBackReturnsAHeldTileToItsCellOrTheFloorNearestToIt) {
    Show(BoardPress(play, Centre(2) + 9, Centre(0) - 4));
    Show(BoardMove(play, Centre(9), Centre(9)));
    Show(PutBackHeldTile(play));
    EXPECT_EQ(s.Held, std::nullopt);
    EXPECT_EQ(s.Kind(2, 0), Tile);
    EXPECT_EQ(s.Num(2, 0), 2);

    // The same deal again while the 2 is held by the mouse puts another 2 on (2, 0).
    ScriptedRandom deals = test::OneTwoTwoOneDraws();
    Play dealing(deals);
    test::ShownPicture shown(log);
    shown.Show(dealing, Resume(dealing, s, test::kTwoByTwoOneToThree));
    shown.Show(dealing, BoardPress(dealing, Centre(2), Centre(0)));
    shown.Show(dealing, BoardMove(dealing, Centre(9), Centre(9)));
    shown.Show(dealing, Deal(dealing));
    const BoardState& d = dealing.Board();
    ASSERT_EQ(d.Held, 2);
    ASSERT_EQ(d.Kind(2, 0), Tile);
    shown.Show(dealing, PutBackHeldTile(dealing));
    EXPECT_EQ(d.Held, std::nullopt);
    EXPECT_EQ(d.Kind(2, 1), Tile) << "the free floor nearest to (2, 0)";
    EXPECT_EQ(d.Num(2, 1), 2);
    EXPECT_EQ(shown.Shown().DrawnKind, d.Kind) << "and the picture shows it there";
}

TEST_F(BoardInput, ChoosingATileSetRepaintsFromTheNewSheet) {
    log.copies.clear();
    Show(ChooseTileSet(play, 3));
    EXPECT_EQ(s.Theme, 3);
    ASSERT_EQ(log.copies.size(), 196u);
    for (const auto& c : log.copies)
        EXPECT_EQ(c.sheet, 3);
}

}  // namespace
}  // namespace tessaly
