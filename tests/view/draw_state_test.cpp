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

// The cells drawn, as (x, y) in the order drawn.
std::vector<std::pair<int, int>> CellsInOrder(const RecordingSurface& surface) {
    std::vector<std::pair<int, int>> cells;
    for (const SpriteCopy& copy : surface.All<SpriteCopy>())
        cells.emplace_back(static_cast<int>(copy.x) / 32, static_cast<int>(copy.y) / 32);
    return cells;
}

std::set<std::pair<int, int>> CellsDrawn(const RecordingSurface& surface) {
    const std::vector<std::pair<int, int>> cells = CellsInOrder(surface);
    return {cells.begin(), cells.end()};
}

// A first redraw knows nothing of the surface: it makes exactly the calls of PaintBoard, so
// that its pixels are those of a full repaint; the tile and the ring lie over them, not on them.
TEST(Redraw, FromAnUnknownStateDrawsWhatPaintBoardDrawsAndTakesTheOverlay) {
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

        RecordingSurface redrawn;
        DrawState shown;
        Redraw(redrawn, shown, Wanted{s, Cell{3, 9}, tile});
        EXPECT_EQ(redrawn.calls, painted.calls);
        EXPECT_TRUE(shown.Known);
        EXPECT_EQ(OverlayOf(shown), (Overlay{tile, Cell{3, 9}}));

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

TEST(Redraw, DrawsJustTheCellsThatChanged) {
    using Change = std::function<void(BoardState&, std::optional<Cell>&, std::optional<TileLook>&)>;
    const struct {
        const char* what;
        Change change;
        std::vector<std::pair<int, int>> cells;  // drawn again, in this order
    } cases[] = {
        {"nothing", [](auto&, auto&, auto&) {}, {}},
        {"a tally's number", [](BoardState& s, auto&, auto&) { s.Num(8, 6) = 5; }, {{8, 6}}},
        {"a floor cell's number, which it does not show",
         [](BoardState& s, auto&, auto&) { s.Num(12, 12) = 4; },
         {}},
        {"a tile lifted and a tally",
         [](BoardState& s, auto&, auto&) {
             test::Vacate(s, 2, 0);
             s.Num(8, 7) = -9;
         },
         {{2, 0}, {8, 7}}},
        {"the ring moved",
         [](auto&, std::optional<Cell>& ring, auto&) {
             ring = Cell{4, 4};
         },
         {}},
        {"the ring gone", [](auto&, std::optional<Cell>& ring, auto&) { ring.reset(); }, {}},
        {"the tile moved across four cells",
         [](auto&, auto&, std::optional<TileLook>& tile) { tile->X = 200; },
         {}},
        {"the tile put down, a cell and a tally with it",
         [](BoardState& s, auto&, std::optional<TileLook>& tile) {
             tile.reset();
             test::Place(s, 6, 6, 7);
             s.Num(8, 6) = 4;
         },
         {{6, 6}, {8, 6}}},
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
        EXPECT_EQ(CellsInOrder(surface), c.cells);
        EXPECT_TRUE(surface.All<FilledRect>().empty()) << "no ring on the surface";
        // What it shows is what a state drawn afresh shows.
        DrawState afresh;
        RecordingSurface unused;
        Redraw(unused, afresh, Wanted{s, ring, tile});
        EXPECT_EQ(shown.Cells, afresh.Cells);
        EXPECT_EQ(OverlayOf(shown), OverlayOf(afresh));
        EXPECT_EQ(OverlayOf(shown), (Overlay{tile, ring}));
    }
}

// What the widget shows again when the overlay changes: the old and the new places of what
// moved, the tile's first, each clipped to the board.
TEST(Redraw, TheOverlayChangesWhereTheTileOrTheRingWasOrIsNow) {
    const TileLook tile{0, 7, 100, 45};
    const auto moved = [&tile](int16_t x, int16_t y) {
        return TileLook{tile.Sheet, tile.Sprite, x, y};
    };
    const struct {
        const char* what;
        Overlay was;
        Overlay now;
        std::vector<PixelRect> changed;
    } cases[] = {
        {"nothing over the board", {}, {}, {}},
        {"nothing moved", {tile, Cell{3, 3}}, {tile, Cell{3, 3}}, {}},
        {"a pixel of a motion",
         {tile, {}},
         {moved(101, 45), {}},
         {{100, 45, 32, 32}, {101, 45, 32, 32}}},
        {"lifted", {}, {tile, {}}, {{100, 45, 32, 32}}},
        {"put down", {tile, {}}, {}, {{100, 45, 32, 32}}},
        {"another sprite in the same place",
         {tile, {}},
         {TileLook{3, 7, 100, 45}, {}},
         {{100, 45, 32, 32}, {100, 45, 32, 32}}},
        {"past the top-left edge", {moved(-31, -5), {}}, {moved(-32, 0), {}}, {{0, 0, 1, 27}}},
        {"past the bottom-right edge",
         {moved(440, 430), {}},
         {moved(448, 448), {}},
         {{440, 430, 8, 18}}},
        {"the ring stepped",
         {{}, Cell{3, 3}},
         {{}, Cell{4, 3}},
         {{96, 96, 32, 32}, {128, 96, 32, 32}}},
        {"the ring shown", {{}, {}}, {{}, Cell{13, 13}}, {{416, 416, 32, 32}}},
        {"a carried tile and the ring, in step",
         {TileLook{0, 2, 32, 0}, Cell{1, 0}},
         {TileLook{0, 2, 64, 0}, Cell{2, 0}},
         {{32, 0, 32, 32}, {64, 0, 32, 32}, {32, 0, 32, 32}, {64, 0, 32, 32}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const OverlayChanges changes(c.was, c.now);
        EXPECT_EQ(std::vector<PixelRect>(changes.begin(), changes.end()), c.changed);
    }
}

TEST(Redraw, TheOverlayIsTheTileThenTheRingOverIt) {
    RecordingSurface surface;
    DrawOverlay(surface, {TileLook{2, 7, 37, -5}, Cell{1, 0}});
    RecordingSurface expected;
    expected.CopySprite(2, 7, 37, -5);
    DrawCursor(expected, 1, 0);
    EXPECT_EQ(surface.calls, expected.calls);
    surface.calls.clear();
    DrawOverlay(surface, {});
    EXPECT_TRUE(surface.calls.empty());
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

    // The ring and a tile over the banner draw nothing on the surface, and nothing of it again.
    for (const Overlay& over : {Overlay{std::nullopt, Cell{5, 3}},
                                Overlay{TileLook{0, 1, 150, 70}, std::nullopt}, Overlay{}}) {
        surface.calls.clear();
        Redraw(surface, shown, Wanted{solved, over.Ring, over.HeldTile});
        EXPECT_TRUE(surface.calls.empty());
    }
    // A cell under it drawn again: all of them, then the banner.
    BoardState changed = solved;
    changed.Kind(4, 3) = Hole;
    surface.calls.clear();
    Redraw(surface, shown, Wanted{changed, std::nullopt, std::nullopt});
    const std::vector<DrawnText> texts = surface.All<DrawnText>();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back().text, "Perfect!!");
    const std::set<std::pair<int, int>> redrawn = CellsDrawn(surface);
    for (const auto& cell : under)
        EXPECT_TRUE(redrawn.contains(cell)) << cell.first << "," << cell.second;
    surface.calls.clear();
    Redraw(surface, shown, Wanted{solved, std::nullopt, std::nullopt});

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
