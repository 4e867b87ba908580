// The real surface keeps rendered texts and reports what it drew; both must leave the picture
// exactly as drawing everything afresh would.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QRegion>
#include <memory>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "game/board_state.h"
#include "game/puzzle.h"
#include "platform/qt/qt_surface.h"
#include "platform/qt/tile_sheets.h"
#include "platform/random.h"
#include "play/board_input.h"
#include "play/play.h"
#include "tests/support/gui_application.h"
#include "tests/support/pictures.h"
#include "view/board_painting.h"

namespace tessaly {
namespace {

using test::GameSheets;
using test::Mismatches;

const struct {
    double ratio;
    bool enlargedSheets;
} kScreens[] = {{1, true}, {2, true}, {2, false}, {1.5, true}};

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
        int clueSlot = 0, tallySlot = 0;
        for (int deal = 0; deal < 21; ++deal) {
            BoardState s;
            Random random(static_cast<uint32_t>(deal));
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
                for (const int result : {deal % 3, (deal + 1) % 3}) {
                    s.Theme = theme;
                    s.Result = static_cast<Rating>(result);
                    PaintBoard(s, kept);
                    PaintBoard(s, afresh);
                    ASSERT_EQ(Mismatches(kept.Image(), afresh.Image()), 0)
                        << "deal " << deal << ", theme " << theme << ", result " << result;
                }
            }
        }
        EXPECT_EQ(clues.size(), 145u);
        EXPECT_EQ(tallies.size(), 145u);
        // The texts were indeed kept and copied, within their bound.
        EXPECT_GT(kept.KeptTextCount(), 100);
        EXPECT_LE(kept.KeptTextBytes(), 1024 * 1024 * screen.ratio * screen.ratio);
        EXPECT_EQ(afresh.KeptTextCount(), 0);
    }
}

TEST(KeptTexts, ThousandsOfTextsStayWithinTheBoundAndExact) {
    const TileSheetImages sheets = GameSheets(2, true);
    QtSurface kept(sheets, 2);
    QtSurface afresh(sheets, 2, QtSurface::TextCache::Off);
    for (QtSurface* surface : {&kept, &afresh}) {
        for (int i = 0; i < 196; ++i)
            surface->CopySprite(2, i % 14, 32 * (i % 14), 32 * (i / 14));
    }
    for (int n = -1500; n < 1500; ++n) {
        const int cell = (n + 1500) % 196;
        const std::string text = std::to_string(n);
        for (QtSurface* surface : {&kept, &afresh}) {
            surface->CopySprite(2, cell % 14, 32 * (cell % 14), 32 * (cell / 14));
            surface->SetTextColor(Rgb{static_cast<uint32_t>(n & 0xFF) << 16});
            surface->DrawText(text, 32 * (cell % 14) + 4, 32 * (cell / 14) + 8);
        }
    }
    EXPECT_LE(kept.KeptTextBytes(), 4 * 1024 * 1024);
    EXPECT_EQ(Mismatches(kept.Image(), afresh.Image()), 0);
}

// What the painting does for one number: face sprite, then its text at the cell's centre.
void NumberCell(QtSurface& surface, int x, int y, std::string_view text) {
    surface.CopySprite(0, 12, 32 * x, 32 * y);
    surface.SetFontSize(10);
    surface.SetTextColor(kRed);
    surface.DrawText(text, 32 * x + 9, 32 * y + 9);
}

TEST(KeptTexts, ATextOverAnythingButWholeSpritesIsDrawnAfresh) {
    const struct {
        const char* what;
        void (*steps)(QtSurface&, TileSheetImages&);
    } scenarios[] = {
        {"a tile copied off the grid over the cell",
         [](QtSurface& surface, TileSheetImages&) {
             NumberCell(surface, 3, 3, "-7");
             surface.CopySprite(0, 12, 32 * 3, 32 * 3);
             surface.CopySprite(0, 4, 32 * 3 + 20, 32 * 3 + 5);
             surface.DrawText("-7", 32 * 3 + 9, 32 * 3 + 9);
         }},
        {"the same text twice over itself",
         [](QtSurface& surface, TileSheetImages&) {
             NumberCell(surface, 3, 3, "-7");
             NumberCell(surface, 3, 3, "-7");
             surface.DrawText("-7", 32 * 3 + 9, 32 * 3 + 9);
         }},
        {"a tile set loaded after its texts were kept",
         [](QtSurface& surface, TileSheetImages& sheets) {
             NumberCell(surface, 3, 3, "-7");
             sheets[0] = sheets[1].copy();
             NumberCell(surface, 3, 3, "-7");
         }},
    };
    for (const auto& scenario : scenarios) {
        SCOPED_TRACE(scenario.what);
        TileSheetImages keptSheets = GameSheets(1, true);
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

// Two games dealt alike, one on a surface that keeps texts and one that draws afresh.
class DragStep : public testing::Test {
  protected:
    DragStep() {
        for (Play* p : {&kept, &afresh}) {
            Random random(42);
            p->game.Start({0, 13, 6, 6}, random);
            PaintBoard(p->game.State, p->picture);
        }
    }

    void Press(float x, float y) {
        BoardPress(kept, x, y);
        BoardPress(afresh, x, y);
    }
    void Move(float x, float y) {
        BoardMove(kept, x, y);
        BoardMove(afresh, x, y);
    }

    const TileSheetImages sheets = GameSheets(1, true);
    QtSurface keptSurface{sheets};
    QtSurface afreshSurface{sheets, 1, QtSurface::TextCache::Off};
    Random unused{1};
    Play kept{keptSurface, unused};
    Play afresh{afreshSurface, unused};
};

TEST_F(DragStep, MarksOnlyTheCellsItDrewAndTheTile) {
    const BoardState& s = kept.game.State;
    const PointerDrag& drag = kept.drag;
    // A tile left of the play area's clue column, so that the tile passes over numbers.
    int tileX = -1, tileY = -1;
    for (int y = s.AreaY1; y <= s.AreaY2 && tileX < 0; ++y) {
        for (int x = 0; x < s.AreaX1 - 1; ++x) {
            if (s.Kind(x, y) == CellKind::Tile) tileX = x, tileY = y;
        }
    }
    ASSERT_GE(tileX, 0) << "the deal parked no tile beside the clue column";
    Press(32 * tileX + 7.0f, 32 * tileY + 9.0f);
    (void)keptSurface.TakeChanges();

    const QRect board(0, 0, 448, 448);
    const struct {
        const char* what;
        float x;
        float y;
    } steps[] = {
        {"the first step, from the press point", 32 * tileX + 9.0f, 32 * tileY + 10.0f},
        {"a small step", 32 * tileX + 10.5f, 32 * tileY + 10.0f},
        {"onto the clue column", 32 * (s.AreaX1 - 1) + 3.0f, 32 * tileY + 20.0f},
        {"across the clue column", 32 * (s.AreaX1 - 1) + 20.0f, 32 * tileY + 26.0f},
        {"a jump far away", 420.0f, 12.0f},
        {"to the far corner", 448.0f, 448.0f},
        {"back from the margin", 440.0f, 447.0f},
        {"past the edge: ignored", 448.5f, 100.0f},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        const QImage before = keptSurface.Image().copy();
        // The cells under the tile's last place, and where the tile goes.
        const int x0 = drag.DragX / 32, x1 = (drag.DragX + 31) / 32;
        const int y0 = drag.DragY / 32, y1 = (drag.DragY + 31) / 32;
        const QRect cells = QRect(32 * x0, 32 * y0, 32 * (x1 - x0 + 1), 32 * (y1 - y0 + 1)) & board;
        const QRect tile =
            QRect(qRound(step.x - drag.GrabDX), qRound(step.y - drag.GrabDY), 32, 32);
        const bool processed = step.x >= 0 && step.x <= 448 && step.y >= 0 && step.y <= 448;

        Move(step.x, step.y);
        const ChangedArea changed = keptSurface.TakeChanges();
        const std::vector<QRect> rects(changed.begin(), changed.end());

        std::vector<QRect> expected;
        if (processed) {
            for (const QRect& part : {cells, tile & board}) {
                if (part.isEmpty()) continue;
                if (!expected.empty() && expected[0].adjusted(-1, -1, 1, 1).intersects(part)) {
                    expected[0] |= part;
                } else {
                    expected.push_back(part);
                }
            }
        }
        EXPECT_EQ(rects, expected);
        // Nothing outside changed, and both surfaces show the same.
        QRegion reported;
        for (const QRect& r : rects)
            reported += r;
        int outside = 0;
        for (int y = 0; y < 448; ++y) {
            for (int x = 0; x < 448; ++x) {
                outside += !reported.contains(QPoint(x, y)) &&
                           keptSurface.Image().pixel(x, y) != before.pixel(x, y);
            }
        }
        EXPECT_EQ(outside, 0);
        EXPECT_EQ(Mismatches(keptSurface.Image(), afreshSurface.Image()), 0);
    }
}

}  // namespace
}  // namespace tessaly
