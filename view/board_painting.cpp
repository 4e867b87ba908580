#include "view/board_painting.h"

#include <charconv>
#include <utility>

#include "game/cell_names.h"
#include "platform/numeric.h"
#include "view/themes.h"

namespace tessaly {
namespace {

Rgb NumberColor(CellKind kind, int16_t num) {
    if (kind == CellKind::Clue || num == 0) return kBlack;
    return num < 0 ? kRed : kBlue;
}

}  // namespace

void PrintCentered(Surface& surface, std::string_view text, int16_t size, Rgb colour, int16_t cx,
                   int16_t cy) {
    // Size first, so that the measures below are taken at the new size.
    surface.SetFontSize(size);
    surface.SetTextColor(colour);
    const std::optional<int32_t> width = RoundHalfEven(surface.TextWidth(text));
    if (!width) return;
    const int32_t left = cx - *width / 2;
    const std::optional<int32_t> height = RoundHalfEven(surface.TextHeight(text));
    if (!height) return;
    const int32_t top = cy - *height / 2;
    surface.DrawText(text, left, top);
}

void DrawCell(const BoardState& s, Surface& surface, int x, int y) {
    if (x < 0 || x >= kGridSize || y < 0 || y >= kGridSize) return;
    const CellKind kind = s.Kind(x, y);
    const int16_t num = s.Num(x, y);
    surface.CopySprite(SheetOf(s.Theme), SpriteOf(kind, num), kCellPixels * x, kCellPixels * y);
    if (kind != CellKind::Clue && kind != CellKind::Tally) return;

    char digits[8];  // "-32768" at most
    const auto end = std::to_chars(digits, digits + sizeof digits, num).ptr;
    PrintCentered(surface, std::string_view(digits, static_cast<size_t>(end - digits)),
                  kNumberPoints, NumberColor(kind, num),
                  static_cast<int16_t>(kCellPixels * x + kCellPixels / 2),
                  static_cast<int16_t>(kCellPixels * y + kCellPixels / 2));
}

void DrawCursor(Surface& surface, int x, int y) {
    for (const auto& [inset, colour] : {std::pair{0, kCursorOuter}, {1, kCursorInner}}) {
        const int left = kCellPixels * x + inset;
        const int top = kCellPixels * y + inset;
        const int side = kCellPixels - 2 * inset;
        surface.FillRect(left, top, side, 1, colour);
        surface.FillRect(left, top + side - 1, side, 1, colour);
        surface.FillRect(left, top + 1, 1, side - 2, colour);
        surface.FillRect(left + side - 1, top + 1, 1, side - 2, colour);
    }
}

void PaintBoard(const BoardState& s, Surface& surface) {
    for (int outer = 0; outer < kBoardCells; ++outer) {
        for (int inner = 0; inner < kBoardCells; ++inner)
            DrawCell(s, surface, inner, outer);
    }
    if (s.Result == Rating::None) return;

    // Every banner step may fail; each failure is ignored and the next step runs regardless.
    const ThemeStyle& theme = ThemeOf(s.Theme);
    surface.SelectFont(kBoardFont);
    surface.SelectFont(theme.BannerFont);  // on failure the board font stays selected
    const std::string_view banner = RatingText(s.Result);
    const int32_t cx = (s.AreaX1 + s.AreaX2 + 1) * 16;
    const int32_t cy = s.AreaY1 * kCellPixels - 2 * kCellPixels;
    PrintCentered(surface, banner, kBannerPoints, theme.BannerColor, static_cast<int16_t>(cx),
                  static_cast<int16_t>(cy));
    surface.SelectFont(kBoardFont);
}

}  // namespace tessaly
