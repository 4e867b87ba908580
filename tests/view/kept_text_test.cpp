// The real surface keeps rendered texts and reports what it drew; both must leave the picture
// exactly as drawing everything afresh would.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPainter>
#include <QRegion>
#include <functional>
#include <memory>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "game/board_state.h"
#include "game/puzzle.h"
#include "platform/qt/painter_surface.h"
#include "platform/qt/qt_surface.h"
#include "platform/qt/tile_sheets.h"
#include "platform/random.h"
#include "play/board_input.h"
#include "play/board_keys.h"
#include "play/play.h"
#include "tests/support/deals.h"
#include "tests/support/gui_application.h"
#include "tests/support/pictures.h"
#include "tests/support/shown_play.h"
#include "view/board_painting.h"
#include "view/themes.h"

namespace tessaly {
namespace {

using test::GameSheets;
using test::Mismatches;

// Ratio 2 comes twice, once with sheets already enlarged and once with 1x sheets that have to be
// enlarged while copying, because kept texts must match the sprites' pixels whichever way these
// are made.
const struct {
    double ratio;
    bool enlargedSheets;
} kScreens[] = {{1, true}, {2, true}, {2, false}, {1.5, true}};

// Both surfaces get the same calls and differ only in the text cache, so a differing pixel points
// to a kept text. They live through all the deals of one screen, which lets a number kept on one
// board turn up again on a later one.
TEST(KeptTexts, EveryBoardPaintsTheSamePixelsAsDrawingAfresh) {
    for (const auto& screen : kScreens) {
        SCOPED_TRACE(testing::Message()
                     << "ratio " << screen.ratio
                     << (screen.enlargedSheets ? ", enlarged sheets" : ", 1x sheets"));
        const TileSheetImages sheets = GameSheets(screen.ratio, screen.enlargedSheets);
        QtSurface kept(sheets, screen.ratio);
        QtSurface afresh(sheets, screen.ratio, QtSurface::TextCache::Off);

        // Every number from -72 to 72 on a clue (black) and on a tally (by its sign), each in
        // several cells, on play areas of every width and height.
        std::set<int> clues, tallies;
        // The two counters run on from deal to deal. As 7 and 11 share no factor with 145, any 145
        // slots in a row meet each value from -72 to 72 once: clue slots 0, 1 and 2 give -72, -65
        // and -58, and slot 21 gives 147 % 145 = 2, so -70.
        int clueSlot = 0, tallySlot = 0;
        for (int deal = 0; deal < 21; ++deal) {
            BoardState s;
            Random random(static_cast<uint32_t>(deal));
            // Over the 21 deals width and height each take the values 0 to 6 three times, though
            // not in every pairing: deal 10 is 3 by 3 and deal 20 is 6 by 6.
            const auto width = static_cast<int16_t>(deal % 7);
            const auto height = static_cast<int16_t>((deal / 3) % 7);
            NewGame(s, {0, 13, width, height}, random);
            for (int y = 0; y < kBoardCells; ++y) {
                for (int x = 0; x < kBoardCells; ++x) {
                    if (s.Kind(x, y) == CellKind::Clue) {
                        s.Num(x, y) = static_cast<int16_t>(-72 + clueSlot++ * 7 % 145);
                        clues.insert(s.Num(x, y));
                    } else if (s.Kind(x, y) == CellKind::Tally) {
                        s.Num(x, y) = static_cast<int16_t>(-72 + tallySlot++ * 11 % 145);
                        tallies.insert(s.Num(x, y));
                    }
                }
            }
            // Each board twice, so that the second repaint copies what the first kept; every
            // result meets every tile set.
            for (int16_t theme = 0; theme < kTileSets; ++theme) {
                // A deal shows two of the three ratings, deal 1 the values 1 and 2, deal 2 the
                // values 2 and 0, so three deals in a row show each rating twice under each tile
                // set.
                for (const int result : {deal % 3, (deal + 1) % 3}) {
                    s.Theme = theme;
                    s.Result = static_cast<Rating>(result);
                    PaintBoard(s, kept);
                    PaintBoard(s, afresh);
                    // The assertion leaves the whole test at the first board that differs, so
                    // neither the later boards nor the remaining screens run after a failure.
                    ASSERT_EQ(Mismatches(kept.Image(), afresh.Image()), 0)
                        << "deal " << deal << ", theme " << theme << ", result " << result;
                }
            }
        }
        // 145 is 2 * 72 + 1. These two checks guard the coverage: with fewer or smaller deals
        // there could be too few clue or tally cells, and the pixel comparison would pass without
        // having tried some of the numbers.
        EXPECT_EQ(clues.size(), 145u);
        EXPECT_EQ(tallies.size(), 145u);
        // The texts were indeed kept and copied, within their bound.
        EXPECT_GT(kept.KeptTextCount(), 100);
        // The bound grows with the square of the ratio, as the pixels of a cell do: 1 MiB at ratio
        // 1, 2.25 MiB at 1.5 and 4 MiB at 2.
        EXPECT_LE(kept.KeptTextBytes(), 1024 * 1024 * screen.ratio * screen.ratio);
        EXPECT_EQ(afresh.KeptTextCount(), 0);
    }
}

// 3000 different texts go over 196 cells, so a cell is painted 15 or 16 times. At four bytes a
// pixel a cell of 64 x 64 device pixels takes 16 KiB, and 4 MiB would hold 256 of them, far fewer
// than pass through here.
TEST(KeptTexts, ThousandsOfTextsStayWithinTheBoundAndExact) {
    const TileSheetImages sheets = GameSheets(2, true);
    QtSurface kept(sheets, 2);
    QtSurface afresh(sheets, 2, QtSurface::TextCache::Off);
    for (QtSurface* surface : {&kept, &afresh}) {
        // The whole 14 x 14 board is covered first, so a text that reaches past its own cell meets
        // the same painted neighbour on both surfaces.
        for (int i = 0; i < 196; ++i)
            surface->CopySprite(2, i % 14, 32 * (i % 14), 32 * (i / 14));
    }
    for (int n = -1500; n < 1500; ++n) {
        const int cell = (n + 1500) % 196;
        const std::string text = std::to_string(n);
        for (QtSurface* surface : {&kept, &afresh}) {
            // The sprite has to be copied again before the text. Without it the number would go
            // over the ink of the one drawn there 196 steps earlier, and a text is only a
            // candidate for keeping when whole sprites lie under it.
            surface->CopySprite(2, cell % 14, 32 * (cell % 14), 32 * (cell / 14));
            // The low eight bits of n become the red channel: -1 gives 0xFF0000, 0 gives black. A
            // colour returns after 256 numbers, but with another text, so no look comes up twice.
            surface->SetTextColor(Rgb{static_cast<uint32_t>(n & 0xFF) << 16});
            surface->DrawText(text, 32 * (cell % 14) + 4, 32 * (cell / 14) + 8);
        }
    }
    EXPECT_LE(kept.KeptTextBytes(), 4 * 1024 * 1024);
    EXPECT_EQ(Mismatches(kept.Image(), afresh.Image()), 0);
}

// The sheets are the window's, borrowed: when it puts other sheets in their place, the texts
// kept over the old sprites are stale, and the next repaint draws them over the new ones.
TEST(KeptTexts, ASheetPutInPlaceOfAnotherIsNotShownWithTheOldOnesTexts) {
    for (const double ratio : {1.0, 2.0}) {
        SCOPED_TRACE(testing::Message() << "ratio " << ratio);
        TileSheetImages sheets = GameSheets(ratio);
        QtSurface kept(sheets, ratio);
        Random random(3);
        BoardState s;
        NewGame(s, {0, 13, 6, 6}, random);
        PaintBoard(s, kept);
        PaintBoard(s, kept);
        ASSERT_GT(kept.KeptTextCount(), 0);

        sheets[0] = GameSheets(ratio)[2];  // tile set C's sprites, faces and all, as set A's
        PaintBoard(s, kept);
        QtSurface afresh(sheets, ratio, QtSurface::TextCache::Off);
        PaintBoard(s, afresh);
        EXPECT_EQ(Mismatches(kept.Image(), afresh.Image()), 0);
    }
}

// What the painting does for one number: face sprite, then its text at the cell's centre.
void NumberCell(QtSurface& surface, int x, int y, std::string_view text) {
    surface.CopySprite(0, 12, 32 * x, 32 * y);
    // Size and colour stay set on the surface after this function returns. The scenarios below
    // count on that when they call DrawText directly.
    surface.SetFontSize(10);
    surface.SetTextColor(kRed);
    surface.DrawText(text, 32 * x + 9, 32 * y + 9);
}

// A number is kept with its cell by what it looks like: the same text in the same colour over
// the same sprite is one kept cell wherever on the board it stands, so that a new deal finds its
// numbers; another colour, sprite or place within the cell is another.
TEST(KeptTexts, ANumberIsKeptByItsLookWhereverItsCellIs) {
    // The kept column is a running total: 1, 1, 1, 2, 3, 4, 4. It rises when colour, sheet or
    // offset is new and stands still for a look met before, also in the last row, where three
    // other looks were kept since. Reordering the rows changes the totals.
    const struct {
        const char* what;
        int sheet;
        Rgb colour;
        int dx;          // the text's place within the cell
        qsizetype kept;  // cells kept after this one
    } cells[] = {
        {"-7 in red on face A", 0, kRed, 9, 1},
        {"the same elsewhere", 0, kRed, 9, 1},
        {"and in a third cell", 0, kRed, 9, 1},
        {"in blue", 0, kBlue, 9, 2},
        {"on face B", 1, kRed, 9, 3},
        {"a pixel further in", 0, kRed, 10, 4},
        {"the first look again", 0, kRed, 9, 4},
    };
    for (const double ratio : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(testing::Message() << "ratio " << ratio);
        const TileSheetImages sheets = GameSheets(ratio);
        QtSurface kept(sheets, ratio);
        QtSurface afresh(sheets, ratio, QtSurface::TextCache::Off);
        int at = 0;
        for (const auto& c : cells) {
            SCOPED_TRACE(c.what);
            // x reads the counter before y advances it. The seven rows land on (2, 1), (5, 2), (8,
            // 3), (11, 4), (3, 5), (6, 6) and (9, 7), so no two of the cells touch and no text can
            // run into another.
            const int x = 2 + 3 * at % 11, y = 1 + at++ % 12;
            for (QtSurface* surface : {&kept, &afresh}) {
                surface->CopySprite(c.sheet, kFaceSprite, 32 * x, 32 * y);
                surface->SetFontSize(10);
                surface->SetTextColor(c.colour);
                surface->DrawText("-7", 32 * x + c.dx, 32 * y + 9);
            }
            // The count shows that a look was found again, the pixels that the right cell was
            // copied for it. Either check alone would miss a mistake in the other.
            EXPECT_EQ(kept.KeptTextCount(), c.kept);
            EXPECT_EQ(Mismatches(kept.Image(), afresh.Image()), 0);
        }
    }
}

TEST(KeptTexts, ATextOverAnythingButWholeSpritesIsDrawnAfresh) {
    const struct {
        const char* what;
        // A step gets the sheets along with the surface so that it can replace one midway.
        void (*steps)(QtSurface&, TileSheetImages&);
    } scenarios[] = {
        {"a tile copied off the grid over the cell",
         [](QtSurface& surface, TileSheetImages&) {
             // The first call gives the surface a kept "-7" on this face. The tile then covers the
             // cell from 20 pixels in and 5 down, so copying the kept cell over it would wipe out
             // the part of the tile that lies there.
             NumberCell(surface, 3, 3, "-7");
             surface.CopySprite(0, 12, 32 * 3, 32 * 3);
             surface.CopySprite(0, 4, 32 * 3 + 20, 32 * 3 + 5);
             surface.DrawText("-7", 32 * 3 + 9, 32 * 3 + 9);
         }},
        {"the same text twice over itself",
         [](QtSurface& surface, TileSheetImages&) {
             // The second call may be served from what the first kept. The last DrawText has no
             // fresh sprite under it, so its ink goes over ink, and a kept cell with the text
             // drawn once would lack that second layer.
             NumberCell(surface, 3, 3, "-7");
             NumberCell(surface, 3, 3, "-7");
             surface.DrawText("-7", 32 * 3 + 9, 32 * 3 + 9);
         }},
        {"a tile set loaded after its texts were kept",
         [](QtSurface& surface, TileSheetImages& sheets) {
             NumberCell(surface, 3, 3, "-7");
             // The sheet is replaced in the array itself, with no call that tells the surface. The
             // look is the same by its numbers, sheet 0 and sprite 12, yet the "-7" kept over the
             // old face must not bring that face back.
             sheets[0] = sheets[1].copy();
             NumberCell(surface, 3, 3, "-7");
         }},
    };
    for (const auto& scenario : scenarios) {
        SCOPED_TRACE(scenario.what);
        TileSheetImages keptSheets = GameSheets(1, true);
        // Each surface needs an array of its own. With a shared one, the first run would already
        // have replaced sheet 0, and the second surface would start its scenario on the new tile
        // set.
        TileSheetImages afreshSheets = keptSheets;
        QtSurface kept(keptSheets);
        QtSurface afresh(afreshSheets, 1, QtSurface::TextCache::Off);
        for (auto [surface, sheets] : {std::pair{&kept, &keptSheets}, {&afresh, &afreshSheets}}) {
            for (int i = 0; i < 196; ++i)
                surface->CopySprite(0, 10, 32 * (i % 14), 32 * (i / 14));
            scenario.steps(*surface, *sheets);
        }
        EXPECT_EQ(Mismatches(kept.Image(), afresh.Image()), 0);
    }
}

// Turns a column or row into the board pixel at its middle, 6 into 208, since the pointer
// functions take pixels and not cells.
float Centre(int cell) {
    return static_cast<float>(cell * 32 + 16);
}

// Every operation of play, one after the other, on a surface that keeps its numbers: after each,
// the picture is the board painted afresh (every text drawn again), every pixel that changed lies
// in what the surface reports drawn (so the widget shows it), and with the held tile and the ring
// drawn over it by the widget's painter it is the board, tile and ring drawn afresh.
TEST(KeptTexts, EveryOperationOfPlayLeavesThePixelsOfPaintingAfresh) {
    using enum BoardKey;
    // Each report shown on the picture of the play being played, as the window shows it.
    std::unique_ptr<test::ShownPicture> picture;
    const auto show = [&](Play& p, const Report& report) { picture->Show(p, report); };
    const auto keys = [&](Play& p, std::initializer_list<BoardKey> keys) {
        for (const BoardKey key : keys)
            show(p, BoardKeyPress(p, key));
    };
    // Each step, then the tile it leaves held (-1 for none) and the rating.
    const struct {
        const char* what;
        std::function<void(Play&)> step;
        int held;
        Rating result;
    } steps[] = {
        {"the first repaint", [&](Play& p) { show(p, RepaintBoard(p)); }, -1, Rating::None},
        {"a press lifts tile 1", [&](Play& p) { show(p, BoardPress(p, 5.4f, 20.6f)); }, 1,
         Rating::None},
        {"a motion over the clues",
         [&](Play& p) { show(p, BoardMove(p, Centre(5) + 3, Centre(6) - 1)); }, 1, Rating::None},
        {"a motion far off", [&](Play& p) { show(p, BoardMove(p, 447.5f, 2.0f)); }, 1,
         Rating::None},
        {"a release on a clue: refused",
         [&](Play& p) { show(p, BoardRelease(p, Centre(5), Centre(6))); }, 1, Rating::None},
        {"a release into a hole",
         [&](Play& p) { show(p, BoardRelease(p, Centre(6) + 5, Centre(6) + 21)); }, -1,
         Rating::None},
        {"undo", [&](Play& p) { show(p, Undo(p)); }, -1, Rating::None},
        {"redo", [&](Play& p) { show(p, Redo(p)); }, -1, Rating::None},
        {"a press lifts it from the play area",
         [&](Play& p) { show(p, BoardPress(p, Centre(6), Centre(6))); }, 1, Rating::None},
        {"put back", [&](Play& p) { show(p, PutBackHeldTile(p)); }, -1, Rating::None},
        {"the cursor shown on (6, 6)",
         [&](Play& p) {
             show(p, BoardFocus(p, true));
             keys(p, {Up});
         },
         -1, Rating::None},
        {"a cursor step off a tile", [&](Play& p) { keys(p, {Left}); }, -1, Rating::None},
        {"a cursor step onto a clue", [&](Play& p) { keys(p, {Down}); }, -1, Rating::None},
        {"the cursor walked to tile 2 at (1, 0)",
         [&](Play& p) {
             keys(p, {ColumnTop, Left, Left, Left, Left});
         },
         -1, Rating::None},
        {"Space lifts it", [&](Play& p) { keys(p, {Space}); }, 2, Rating::None},
        {"a cursor step holding it", [&](Play& p) { keys(p, {Down}); }, 2, Rating::None},
        {"the pointer takes it over",
         [&](Play& p) { show(p, BoardMove(p, Centre(7) + 3, Centre(6) + 2)); }, 2, Rating::None},
        {"and drops it into a hole",
         [&](Play& p) { show(p, BoardRelease(p, Centre(7) + 3, Centre(6) + 2)); }, -1,
         Rating::None},
        {"the last two tiles played: \"Perfect!!\"",
         [&](Play& p) {
             for (const auto& [from, to] : {std::pair{2, 6}, {3, 7}}) {
                 show(p, BoardPress(p, Centre(from), Centre(0)));
                 show(p, BoardRelease(p, Centre(to), Centre(7)));
             }
         },
         -1, Rating::Perfect},
        {"a tile lifted from the solved board",
         [&](Play& p) { show(p, BoardPress(p, Centre(6), Centre(6))); }, 1, Rating::None},
        {"and put back: rated again",
         [&](Play& p) { show(p, BoardRelease(p, Centre(6), Centre(6))); }, -1, Rating::Perfect},
        {"a tile-set choice", [&](Play& p) { show(p, ChooseTileSet(p, 2)); }, -1, Rating::Perfect},
        {"the cursor over the banner, a key first to show it",
         [&](Play& p) {
             keys(p, {Up, ColumnTop, Down, Down, Down, Right, Right, Right, Right, Right});
             EXPECT_EQ(picture->Shown().Ring, (Cell{6, 3}));
         },
         -1, Rating::Perfect},
        {"a double click deals", [&](Play& p) { show(p, BoardDoubleClick(p)); }, -1, Rating::None},
        {"a choice in the width list deals",
         [&](Play& p) {
             show(p, DealWith(p, {2, 13, 6, 6}));
         },
         -1, Rating::None},
        {"START deals again", [&](Play& p) { show(p, Deal(p)); }, -1, Rating::None},
        {"a tile lifted and carried over the numbers",
         [&](Play& p) {
             const BoardState& s = p.Board();
             for (int i = 0; i < 196 && !s.Held; ++i) {
                 if (s.Kind(i % 14, i / 14) == CellKind::Tile && s.Num(i % 14, i / 14) == 9)
                     show(p, BoardPress(p, Centre(i % 14), Centre(i / 14)));
             }
             show(p, BoardMove(p, Centre(s.AreaX1 - 1) + 9, Centre(s.AreaY1) + 5));
         },
         9, Rating::None},
        {"a deal with it held", [&](Play& p) { show(p, Deal(p)); }, 9, Rating::None},
        {"dropped on the floor, then that and the deal undone",
         [&](Play& p) {
             const BoardState& s = p.Board();
             for (int i = 0; i < 196 && s.Held; ++i) {
                 if (s.Kind(i % 14, i / 14) == CellKind::Floor)
                     show(p, BoardRelease(p, Centre(i % 14), Centre(i / 14)));
             }
             show(p, Undo(p));
             show(p, Undo(p));
         },
         -1, Rating::None},
    };
    for (const double ratio : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(testing::Message() << "ratio " << ratio);
        const TileSheetImages sheets = GameSheets(ratio);
        QtSurface surface(sheets, ratio);
        QtSurface afresh(sheets, ratio, QtSurface::TextCache::Off);
        Random random(3);
        Play play(random);
        picture = std::make_unique<test::ShownPicture>(surface);
        show(play, Resume(play, test::DealOneTwoTwoOne(), test::kTwoByTwoOneToThree));
        for (const auto& step : steps) {
            SCOPED_TRACE(step.what);
            const QImage before = surface.Image().copy();
            step.step(play);
            EXPECT_EQ(play.Board().Held.value_or(-1), step.held);
            EXPECT_EQ(play.Board().Result, step.result);
            QRegion reported;
            for (const QRect& r : surface.TakeChanges())
                reported += QRect(r.topLeft() * ratio, r.size() * ratio);
            const QImage& now = surface.Image();
            int unreported = 0;
            for (int y = 0; y < now.height(); ++y) {
                for (int x = 0; x < now.width(); ++x)
                    unreported +=
                        now.pixel(x, y) != before.pixel(x, y) && !reported.contains({x, y});
            }
            EXPECT_EQ(unreported, 0) << "pixels changed that the widget would not show";

            PaintBoard(play.Board(), afresh);
            EXPECT_EQ(Mismatches(now, afresh.Image()), 0) << "the picture";
            const Overlay over = OverlayOf(picture->Shown());
            QImage shown = now.copy();
            {
                QPainter painter(&shown);
                PainterSurface widget(painter, sheets, QPoint(0, 0));
                DrawOverlay(widget, over);
            }
            if (over.HeldTile)
                afresh.CopySprite(over.HeldTile->Sheet, over.HeldTile->Sprite, over.HeldTile->X,
                                  over.HeldTile->Y);
            if (over.Ring) DrawCursor(afresh, over.Ring->X, over.Ring->Y);
            EXPECT_EQ(Mismatches(shown, afresh.Image()), 0) << "the picture with its overlay";
        }
    }
}

}  // namespace
}  // namespace tessaly
