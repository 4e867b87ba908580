#include "view/draw_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "game/board_check.h"
#include "game/puzzle.h"
#include "platform/random.h"
#include "tests/support/deals.h"
#include "tests/support/recording_surface.h"
#include "view/board_painting.h"

namespace tessaly {
namespace {

using enum CellKind;
using test::DrawnText;
using test::FilledRect;
using test::RecordingSurface;
using test::SpriteCopy;
using test::SurfaceCall;

// A 1-9 deal of the given width and height list positions.
BoardState Dealt(int16_t width, int16_t height, uint64_t seed = 11) {
    BoardState s;
    Random random(seed);
    NewGame(s, {0, 13, width, height}, random);
    return s;
}

// The 2 x 2 deal with its answer played: "Perfect!!" above a play area at (6..7, 6..7).
BoardState Solved() {
    BoardState s = test::DealOneTwoTwoOne();
    for (int x = 0; x < 4; ++x)
        test::Vacate(s, x, 0);
    const int rows[2][2] = {{1, 2}, {2, 1}};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x)
            test::Place(s, 6 + x, 6 + y, rows[y][x]);
    }
    CheckBoard(s);
    return s;
}

// The cells drawn, as (x, y) in the order drawn, and whether the held tile came after them.
struct Drawn {
    std::vector<std::pair<int, int>> cells;
    bool tile = false;
};
Drawn WhatWasDrawn(const RecordingSurface& surface, const std::optional<TileLook>& tile) {
    std::vector<SpriteCopy> sprites = surface.All<SpriteCopy>();
    Drawn drawn;
    if (tile && !sprites.empty() &&
        sprites.back() == (SpriteCopy{tile->Sheet, tile->Sprite, static_cast<double>(tile->X),
                                      static_cast<double>(tile->Y)})) {
        drawn.tile = true;
        sprites.pop_back();
    }
    for (const SpriteCopy& copy : sprites)
        drawn.cells.emplace_back(static_cast<int>(copy.x) / 32, static_cast<int>(copy.y) / 32);
    return drawn;
}

std::set<std::pair<int, int>> CellsDrawn(const RecordingSurface& surface) {
    const Drawn drawn = WhatWasDrawn(surface, std::nullopt);
    return {drawn.cells.begin(), drawn.cells.end()};
}

// A first redraw knows nothing of the surface: it makes exactly the calls of PaintBoard, then
// the held tile and the ring, so that its pixels are those of a full repaint.
TEST(Redraw, FromAnUnknownStateDrawsWhatPaintBoardDrawsThenTheTileAndTheRing) {
    BoardState rated = Solved();
    rated.Theme = 2;
    BoardState cleared = Dealt(3, 1);
    cleared.Result = Rating::Cleared;
    cleared.Theme = 4;
    for (const BoardState& s : {Dealt(6, 6), Dealt(0, 3), rated, cleared}) {
        SCOPED_TRACE(testing::Message() << "result " << s.Result << " theme " << s.Theme);
        RecordingSurface painted;
        PaintBoard(s, painted);
        const TileLook tile{static_cast<int8_t>(s.Theme), 7, 100, 45};
        painted.CopySprite(tile.Sheet, tile.Sprite, tile.X, tile.Y);
        DrawCursor(painted, 3, 9);

        RecordingSurface redrawn;
        DrawState shown;
        Redraw(redrawn, shown, Wanted{s, Cell{3, 9}, tile});
        EXPECT_EQ(redrawn.calls, painted.calls);
        EXPECT_TRUE(shown.Known);

        // And again with nothing changed: nothing to draw.
        redrawn.calls.clear();
        Redraw(redrawn, shown, Wanted{s, Cell{3, 9}, tile});
        EXPECT_TRUE(redrawn.calls.empty());
        // Forgotten, everything once more.
        shown.Forget();
        Redraw(redrawn, shown, Wanted{s, Cell{3, 9}, tile});
        EXPECT_EQ(redrawn.calls, painted.calls);
    }
}

TEST(Redraw, DrawsJustTheCellsThatChangedThenWhatLiesOverThem) {
    using Change = std::function<void(BoardState&, std::optional<Cell>&, std::optional<TileLook>&)>;
    const struct {
        const char* what;
        Change change;
        std::vector<std::pair<int, int>> cells;  // drawn again, in this order
        bool tile;                               // the held tile drawn again
        bool ring;                               // the ring drawn again
    } cases[] = {
        {"nothing", [](auto&, auto&, auto&) {}, {}, false, false},
        {"a tally's number",
         [](BoardState& s, auto&, auto&) { s.Num(8, 6) = 5; },
         {{8, 6}},
         true,
         true},
        {"a floor cell's number, which it does not show",
         [](BoardState& s, auto&, auto&) { s.Num(12, 12) = 4; },
         {},
         false,
         false},
        {"a tile lifted and a tally",
         [](BoardState& s, auto&, auto&) {
             test::Vacate(s, 2, 0);
             s.Num(8, 7) = -9;
         },
         {{2, 0}, {8, 7}},
         true,
         true},
        {"the ring moved",
         [](auto&, std::optional<Cell>& ring, auto&) {
             ring = Cell{4, 4};
         },
         {{3, 3}},
         true,
         true},
        {"the ring gone",
         [](auto&, std::optional<Cell>& ring, auto&) { ring.reset(); },
         {{3, 3}},
         true,
         false},
        {"the tile moved across four cells",
         [](auto&, auto&, std::optional<TileLook>& tile) { tile->X = 200; },
         {{3, 1}, {4, 1}, {3, 2}, {4, 2}},
         true,
         true},
        {"the tile moved to the next pixel",
         [](auto&, auto&, std::optional<TileLook>& tile) { ++tile->Y; },
         {{3, 1}, {4, 1}, {3, 2}, {4, 2}},
         true,
         true},
        {"the tile put down",
         [](auto&, auto&, std::optional<TileLook>& tile) { tile.reset(); },
         {{3, 1}, {4, 1}, {3, 2}, {4, 2}},
         false,
         true},
        {"the tile at a cell's corner, then moved",
         [](auto&, auto&, std::optional<TileLook>& tile) {
             tile = TileLook{0, 7, 64, 64};
         },
         {{3, 1}, {4, 1}, {3, 2}, {4, 2}},
         true,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BoardState s = test::DealOneTwoTwoOne();
        std::optional<Cell> ring = Cell{3, 3};
        std::optional<TileLook> tile = TileLook{0, 7, 100, 45};  // over (3..4, 1..2)
        RecordingSurface surface;
        DrawState shown;
        Redraw(surface, shown, Wanted{s, ring, tile});
        surface.calls.clear();

        c.change(s, ring, tile);
        Redraw(surface, shown, Wanted{s, ring, tile});
        const Drawn drawn = WhatWasDrawn(surface, tile);
        EXPECT_EQ(drawn.cells, c.cells);
        EXPECT_EQ(drawn.tile, c.tile);
        const std::vector<FilledRect> fills = surface.All<FilledRect>();
        EXPECT_EQ(fills.size(), c.ring ? 8u : 0u);
        if (c.ring) {
            EXPECT_TRUE(std::holds_alternative<FilledRect>(surface.calls.back())) << "on top";
            EXPECT_EQ(fills[0].left, 32 * ring->X);
        }
        // What it shows is what a state drawn afresh shows.
        DrawState afresh;
        RecordingSurface unused;
        Redraw(unused, afresh, Wanted{s, ring, tile});
        EXPECT_EQ(shown.Cells, afresh.Cells);
        EXPECT_EQ(shown.Ring, afresh.Ring);
        EXPECT_EQ(shown.HeldTile, afresh.HeldTile);
    }
}

TEST(Redraw, ChangingTheTileSetDrawsEveryCellFromTheNewSheet) {
    BoardState s = Dealt(2, 2);
    RecordingSurface surface;
    DrawState shown;
    Redraw(surface, shown, Wanted{s, std::nullopt, std::nullopt});
    surface.calls.clear();
    s.Theme = 3;
    Redraw(surface, shown, Wanted{s, std::nullopt, std::nullopt});
    const std::vector<SpriteCopy> sprites = surface.All<SpriteCopy>();
    ASSERT_EQ(sprites.size(), 196u);
    for (const SpriteCopy& sprite : sprites)
        EXPECT_EQ(sprite.sheet, 3);
}

// The banner's text lies over cells; whenever one of them is drawn, all of them are, and then
// the banner, so that no pixel of it is blended over itself.
TEST(Redraw, TheBannerIsDrawnAgainOverAllItsCellsWhenAnyOfThemIsDrawn) {
    const BoardState solved = Solved();
    RecordingSurface surface;
    DrawState shown;
    Redraw(surface, shown, Wanted{solved, std::nullopt, std::nullopt});
    // "Perfect!!" centred on (224, 128): 164 x 39 pixels at 26 points on this surface, with its
    // margin for ink past the measure the cells 3 to 10 of rows 2 to 5.
    EXPECT_EQ(shown.BannerCells, (CellSpan{3, 2, 10, 5}));
    std::vector<std::pair<int, int>> under;
    for (int y = 2; y <= 5; ++y) {
        for (int x = 3; x <= 10; ++x)
            under.emplace_back(x, y);
    }

    const struct {
        const char* what;
        std::optional<Cell> ring;
        std::optional<TileLook> tile;
        bool banner;
    } steps[] = {
        {"the ring on a cell under it", Cell{5, 3}, std::nullopt, false},
        {"the ring off it again", std::nullopt, std::nullopt, true},
        {"the ring elsewhere", Cell{12, 12}, std::nullopt, false},
        {"a tile over the banner", std::nullopt, TileLook{0, 1, 150, 70}, false},
        {"the tile off it", std::nullopt, TileLook{0, 1, 380, 400}, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        surface.calls.clear();
        Redraw(surface, shown, Wanted{solved, step.ring, step.tile});
        const std::vector<DrawnText> texts = surface.All<DrawnText>();
        const bool banner = !texts.empty() && texts.back().text == "Perfect!!";
        EXPECT_EQ(banner, step.banner);
        if (!step.banner) continue;
        const std::set<std::pair<int, int>> drawn = CellsDrawn(surface);
        for (const auto& cell : under)
            EXPECT_TRUE(drawn.contains(cell)) << cell.first << "," << cell.second;
    }

    // The board taken apart: the banner goes with the cells under it.
    BoardState lifted = solved;
    test::Vacate(lifted, 6, 6);
    CheckBoard(lifted);
    ASSERT_EQ(lifted.Result, Rating::None);
    surface.calls.clear();
    Redraw(surface, shown, Wanted{lifted, std::nullopt, std::nullopt});
    for (const DrawnText& text : surface.All<DrawnText>())
        EXPECT_NE(text.text, "Perfect!!");
    const std::set<std::pair<int, int>> drawn = CellsDrawn(surface);
    for (const auto& cell : under)
        EXPECT_TRUE(drawn.contains(cell)) << cell.first << "," << cell.second;
    EXPECT_TRUE(shown.BannerCells.IsEmpty());
}

// Whatever the order of changes, the state left behind is the one drawn afresh, and a fresh
// redraw from it draws nothing more.
TEST(Redraw, AnySequenceOfChangesEndsInTheStateDrawnAfresh) {
    std::mt19937 pick(7);
    RecordingSurface surface;
    DrawState shown;
    BoardState s = Dealt(4, 2);
    std::optional<Cell> ring;
    std::optional<TileLook> tile;
    for (int step = 0; step < 2000; ++step) {
        switch (pick() % 6) {
            case 0:
                s.Num(static_cast<int>(pick() % 14), static_cast<int>(pick() % 14)) =
                    static_cast<int16_t>(static_cast<int>(pick() % 40) - 20);
                break;
            case 1:
                s.Kind(static_cast<int>(pick() % 14), static_cast<int>(pick() % 14)) =
                    static_cast<CellKind>(pick() % 6);
                break;
            case 2:
                s.Result = static_cast<Rating>(pick() % 3);
                break;
            case 3:
                s.Theme = static_cast<int16_t>(pick() % 5);
                break;
            case 4:
                ring = pick() % 4 ? std::optional<Cell>(Cell{static_cast<int16_t>(pick() % 14),
                                                             static_cast<int16_t>(pick() % 14)})
                                  : std::nullopt;
                break;
            default:
                tile = pick() % 4
                           ? std::optional<TileLook>(TileLook{
                                 static_cast<int8_t>(pick() % 5), static_cast<int8_t>(pick() % 10),
                                 static_cast<int16_t>(int(pick() % 480) - 31),
                                 static_cast<int16_t>(int(pick() % 480) - 31)})
                           : std::nullopt;
                break;
        }
        Redraw(surface, shown, Wanted{s, ring, tile});
        DrawState afresh;
        RecordingSurface unused;
        Redraw(unused, afresh, Wanted{s, ring, tile});
        ASSERT_EQ(shown.Cells, afresh.Cells) << "step " << step;
        ASSERT_EQ(shown.Banner, afresh.Banner) << "step " << step;
        ASSERT_EQ(shown.BannerCells, afresh.BannerCells) << "step " << step;
        surface.calls.clear();
        Redraw(surface, shown, Wanted{s, ring, tile});
        ASSERT_TRUE(surface.calls.empty()) << "step " << step;
    }
}

}  // namespace
}  // namespace tessaly
