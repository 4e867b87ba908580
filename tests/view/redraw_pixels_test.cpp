// The redraw rule on the real surface, with the game's sheets and fonts: drawing only what
// changed leaves exactly the pixels of painting everything afresh.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <random>

#include "game/board_state.h"
#include "game/puzzle.h"
#include "platform/qt/painter_surface.h"
#include "platform/qt/qt_surface.h"
#include "platform/qt/tile_sheets.h"
#include "platform/random.h"
#include "tests/support/gui_application.h"
#include "tests/support/pictures.h"
#include "view/board_painting.h"
#include "view/draw_state.h"

namespace tessaly {
namespace {

using test::GameSheets;
using test::Mismatches;

// The whole board painted afresh, every text drawn again, then the held tile and the ring on
// the same surface: what the player is to see.
void PaintAfresh(QtSurface& surface, const Wanted& wanted) {
    PaintBoard(wanted.Board, surface);
    if (const auto& tile = wanted.HeldTile)
        surface.CopySprite(tile->Sheet, tile->Sprite, tile->X, tile->Y);
    if (const auto& ring = wanted.Ring) DrawCursor(surface, ring->X, ring->Y);
}

// The picture as the widget shows it: a copy, with the overlay drawn over it through a painter
// as the widget's paint event draws it.
QImage Shown(QtSurface& surface, const DrawState& shown) {
    QImage screen = surface.Image().copy();
    QPainter painter(&screen);
    PainterSurface over(painter, surface.Sheets(), QPoint(0, 0));
    DrawOverlay(over, OverlayOf(shown));
    return screen;
}

// Every step redraws the picture to exactly the board painted afresh, and with the overlay
// drawn over it by the widget's painter it shows exactly the board, tile and ring drawn afresh.
TEST(RedrawPixels, EveryStepShowsWhatAFullRepaintShows) {
    for (const double ratio : {1.0, 2.0, 1.5}) {
        SCOPED_TRACE(testing::Message() << "ratio " << ratio);
        const TileSheetImages sheets = GameSheets(ratio);
        QtSurface surface(sheets, ratio);
        QtSurface board(sheets, ratio, QtSurface::TextCache::Off);
        QtSurface afresh(sheets, ratio, QtSurface::TextCache::Off);
        DrawState shown;
        std::mt19937 pick(static_cast<unsigned>(ratio * 10));
        Random random(5);
        BoardState s;
        NewGame(s, {0, 13, 5, 4}, random);
        std::optional<Cell> ring;
        std::optional<TileLook> tile;
        const auto cell = [&pick] { return static_cast<int>(pick() % 14); };
        for (int step = 0; step < 600; ++step) {
            switch (pick() % 8) {
                case 0:  // a tile moves on the board
                    s.Kind(cell(), cell()) = pick() % 2 ? CellKind::Tile : CellKind::Floor;
                    break;
                case 1:  // a number changes, on whatever kind of cell
                    s.Num(cell(), cell()) =
                        static_cast<int16_t>(static_cast<int>(pick() % 30) - 15);
                    break;
                case 2:
                    s.Result = static_cast<Rating>(pick() % 3);
                    break;
                case 3:
                    if (pick() % 4 == 0) s.Theme = static_cast<int16_t>(pick() % kTileSets);
                    break;
                case 4:
                    if (pick() % 8 == 0)
                        NewGame(s,
                                {0, 13, static_cast<int16_t>(pick() % 7),
                                 static_cast<int16_t>(pick() % 7)},
                                random);
                    break;
                case 5:
                    ring = pick() % 5 ? std::optional<Cell>(Cell{static_cast<int16_t>(cell()),
                                                                 static_cast<int16_t>(cell())})
                                      : std::nullopt;
                    break;
                default:  // the held tile follows a pointer, or goes
                    tile = pick() % 6
                               ? std::optional<TileLook>(TileLook{
                                     static_cast<int8_t>(pick() % kTileSets),
                                     static_cast<int8_t>(pick() % 10),
                                     static_cast<int16_t>(static_cast<int>(pick() % 480) - 31),
                                     static_cast<int16_t>(static_cast<int>(pick() % 480) - 31)})
                               : std::nullopt;
                    break;
            }
            const Wanted wanted{s, ring, tile};
            Redraw(surface, shown, wanted);
            PaintBoard(s, board);
            ASSERT_EQ(Mismatches(surface.Image(), board.Image()), 0) << "step " << step;
            PaintAfresh(afresh, wanted);
            ASSERT_EQ(Mismatches(Shown(surface, shown), afresh.Image()), 0) << "step " << step;
        }
    }
}

// The cells the redraw keeps under the banner hold all of its ink, in every tile set's font,
// so that drawing them again wipes it.
TEST(RedrawPixels, TheBannersInkLiesOnTheCellsKeptUnderIt) {
    for (const double ratio : {1.0, 2.0}) {
        const TileSheetImages sheets = GameSheets(ratio);
        QtSurface plain(sheets, ratio);
        QtSurface rated(sheets, ratio);
        for (int16_t height = 0; height < 7; height += 3) {
            BoardState s;
            Random random(static_cast<uint64_t>(height));
            NewGame(s, {0, 13, static_cast<int16_t>(6 - height), height}, random);
            for (int16_t theme = 0; theme < kTileSets; ++theme) {
                for (const Rating result : {Rating::Cleared, Rating::Perfect}) {
                    SCOPED_TRACE(testing::Message()
                                 << "ratio " << ratio << " height " << height << " theme " << theme
                                 << " result " << static_cast<int>(result));
                    s.Theme = theme;
                    s.Result = Rating::None;
                    PaintBoard(s, plain);
                    s.Result = result;
                    DrawState shown;
                    Redraw(rated, shown, Wanted{s, std::nullopt, std::nullopt});
                    const CellSpan& kept = shown.BannerCells;
                    ASSERT_FALSE(kept.IsEmpty());
                    const QRect cells(32 * kept.X0, 32 * kept.Y0, 32 * (kept.X1 - kept.X0 + 1),
                                      32 * (kept.Y1 - kept.Y0 + 1));
                    int ink = 0;
                    int outside = 0;
                    const QImage& a = plain.Image();
                    const QImage& b = rated.Image();
                    for (int y = 0; y < a.height(); ++y) {
                        for (int x = 0; x < a.width(); ++x) {
                            if (a.pixel(x, y) == b.pixel(x, y)) continue;
                            ++ink;
                            outside += !cells.contains(
                                QPoint(static_cast<int>(x / ratio), static_cast<int>(y / ratio)));
                        }
                    }
                    EXPECT_GT(ink, 100) << "no banner drawn";
                    EXPECT_EQ(outside, 0);
                }
            }
        }
    }
}

}  // namespace
}  // namespace tessaly
