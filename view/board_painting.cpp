#include "view/board_painting.h"

#include <charconv>
#include <span>
#include <utility>

#include "game/cell_names.h"
#include "platform/numeric.h"
#include "view/themes.h"

namespace tessaly {

std::optional<TextBox> PrintCentered(Surface& surface, std::string_view text, int16_t size,
                                     Rgb colour, int16_t cx, int16_t cy) {
    // Size first, so that the measures below are taken at the new size.
    surface.SetFontSize(size);
    surface.SetTextColor(colour);
    const std::optional<int32_t> width = RoundHalfEven(surface.TextWidth(text));
    // Nothing has been drawn when a measure fails to round, but the new size and colour stay set
    // on the surface.
    if (!width) return std::nullopt;
    // Halving drops the remainder: a width of 7 about cx 16 starts at 13 and covers 13 to 19,
    // while a width of 8 covers 12 to 19.
    const int32_t left = cx - *width / 2;
    const std::optional<int32_t> height = RoundHalfEven(surface.TextHeight(text));
    if (!height) return std::nullopt;
    const int32_t top = cy - *height / 2;
    surface.DrawText(text, left, top);
    return TextBox{left, top, *width, *height};
}

namespace {

bool IsGridCell(int x, int y) {
    return x >= 0 && x < kGridSize && y >= 0 && y < kGridSize;
}

void DrawLookAt(Surface& surface, int x, int y, const CellLook& look) {
    surface.CopySprite(look.Sheet, look.Sprite, kCellPixels * x, kCellPixels * y);
    if (!look.Numbered) return;

    char digits[8];  // "-32768" or "+32767" at most
    char* const start = digits + (look.Plus && look.Number > 0 ? 1 : 0);
    digits[0] = '+';
    const auto end = std::to_chars(start, digits + sizeof digits, look.Number).ptr;
    PrintCentered(surface, std::string_view(digits, static_cast<size_t>(end - digits)),
                  kNumberPoints, look.Colour,
                  static_cast<int16_t>(kCellPixels * x + kCellPixels / 2),
                  static_cast<int16_t>(kCellPixels * y + kCellPixels / 2));
}

}  // namespace

void DrawCellLook(Surface& surface, int x, int y, const CellLook& look) {
    if (IsGridCell(x, y)) DrawLookAt(surface, x, y, look);
}

void DrawCell(const BoardState& s, Surface& surface, int x, int y) {
    if (IsGridCell(x, y)) DrawLookAt(surface, x, y, LookOf(s, x, y));
}

void DrawCursor(SpriteSurface& surface, int x, int y, NumberStyle style) {
    struct Band {
        int inset, width;
        Rgb colour;
    };
    // Two pixels of each colour: one alone is too faint to find on a busy board. In high
    // contrast the yellow is wider and edged in black on both sides, so that it stands out from
    // the pale faces as well as the dark ones.
    static constexpr Band kPlain[] = {{0, 2, kCursorOuter}, {2, 2, kCursorInner}};
    static constexpr Band kStrong[] = {
        {0, 1, kCursorInner}, {1, 3, kCursorOuter}, {4, 2, kCursorInner}};
    const std::span<const Band> bands =
        style == NumberStyle::HighContrast ? std::span<const Band>(kStrong) : kPlain;
    for (const Band& band : bands) {
        const int left = kCellPixels * x + band.inset;
        const int top = kCellPixels * y + band.inset;
        const int side = kCellPixels - 2 * band.inset;
        const int w = band.width;
        surface.FillRect(left, top, side, w, band.colour);
        surface.FillRect(left, top + side - w, side, w, band.colour);
        surface.FillRect(left, top + w, w, side - 2 * w, band.colour);
        surface.FillRect(left + side - w, top + w, w, side - 2 * w, band.colour);
    }
}

void DrawOverlay(SpriteSurface& surface, const Overlay& overlay) {
    if (const std::optional<TileLook>& tile = overlay.HeldTile)
        surface.CopySprite(tile->Sheet, tile->Sprite, tile->X, tile->Y);
    if (const std::optional<Cell>& ring = overlay.Ring)
        DrawCursor(surface, ring->X, ring->Y, overlay.RingStyle);
}

std::optional<TextBox> PrintCenteredWithin(Surface& surface, std::string_view text, int16_t size,
                                           Rgb colour, int16_t cx, int16_t cy, const TextBox& box,
                                           int16_t smallest) {
    for (;; --size) {
        // As PrintCentered, step for step, so that a text that fits is drawn just as it draws it.
        surface.SetFontSize(size);
        surface.SetTextColor(colour);
        const std::optional<int32_t> width = RoundHalfEven(surface.TextWidth(text));
        if (!width) return std::nullopt;
        const std::optional<int32_t> height = RoundHalfEven(surface.TextHeight(text));
        if (!height) return std::nullopt;
        const TextBox drawn{cx - *width / 2, cy - *height / 2, *width, *height};
        const bool fits = drawn.Left >= box.Left && drawn.Top >= box.Top &&
                          int64_t{drawn.Left} + drawn.Width <= int64_t{box.Left} + box.Width &&
                          int64_t{drawn.Top} + drawn.Height <= int64_t{box.Top} + box.Height;
        if (fits || size <= smallest) {
            surface.DrawText(text, drawn.Left, drawn.Top);
            return drawn;
        }
    }
}

TextBox BannerBox(const BannerLook& banner) {
    // The two rows above the clue row, the banner's centre on the border between them, across
    // the whole surface.
    return {0, banner.CenterY - kCellPixels, kBoardPixels, 2 * kCellPixels};
}

std::optional<TextBox> DrawBanner(Surface& surface, const BannerLook& banner) {
    if (banner.Result == Rating::None) return std::nullopt;
    // Every banner step may fail; each failure is ignored and the next step runs regardless.
    const ThemeStyle& theme = ThemeOf(banner.Sheet);
    surface.SelectFont(kBoardFont);
    surface.SelectFont(theme.BannerFont);  // on failure the board font stays selected
    // The English words fit at the banner's size; a longer translation is drawn smaller.
    const std::optional<TextBox> drawn = PrintCenteredWithin(
        surface, RatingText(banner.Result), kBannerPoints, theme.BannerColor, banner.CenterX,
        banner.CenterY, BannerBox(banner), kSmallestBannerPoints);
    surface.SelectFont(kBoardFont);
    return drawn;
}

void PaintBoard(const BoardState& s, Surface& surface) {
    for (int y = 0; y < kBoardCells; ++y) {
        for (int x = 0; x < kBoardCells; ++x)
            DrawCell(s, surface, x, y);
    }
    DrawBanner(surface, BannerOf(s));
}

}  // namespace tessaly
