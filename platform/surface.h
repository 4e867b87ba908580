#pragma once

#include <cstdint>
#include <string_view>

#include "platform/dimensions.h"

namespace tessaly {

// A colour as the game writes every colour, 0xRRGGBB.
struct Rgb {
    uint32_t Value = 0;
    constexpr int Red() const { return static_cast<int>((Value >> 16) & 0xFF); }
    constexpr int Green() const { return static_cast<int>((Value >> 8) & 0xFF); }
    constexpr int Blue() const { return static_cast<int>(Value & 0xFF); }
    bool operator==(const Rgb&) const = default;
};

// The surface's own font; every text on the board is bold.
inline constexpr std::string_view kBoardFont = "ＭＳ Ｐゴシック";

// Sprites and filled rectangles: all that the held tile and the cursor's ring need, which the
// board's widget draws over the board's picture as it paints. Positions are pixels from the
// board's inner top-left corner.
class SpriteSurface {
  public:
    virtual ~SpriteSurface() = default;

    // Copies the 32 x 32 block at (32 * sprite, 0) of the tile sheet of `sheet` (a tile set, 0 to
    // 4) to (x, y), opaque and unscaled, clipped at the edges. A sheet or sprite that does not
    // exist draws nothing.
    virtual void CopySprite(int sheet, int sprite, double x, double y) = 0;

    // Fills the rectangle of width x height pixels whose top-left pixel is (left, top) with one
    // colour, opaque, clipped at the edges. An empty rectangle draws nothing.
    virtual void FillRect(int left, int top, int width, int height, Rgb colour) = 0;
};

// What painting needs of the board's drawing surface: sprites, rectangles and text.
class Surface : public SpriteSurface {
  public:
    // Selects a font by name; on failure the previous font stays selected.
    virtual bool SelectFont(std::string_view name) = 0;
    virtual void SetFontSize(int points) = 0;
    virtual void SetTextColor(Rgb colour) = 0;

    // Width and line height, in pixels, of a text in the current font.
    virtual double TextWidth(std::string_view text) = 0;
    virtual double TextHeight(std::string_view text) = 0;

    // Draws a text with the top-left corner of its line at (left, top), background transparent.
    virtual void DrawText(std::string_view text, int left, int top) = 0;
};

}  // namespace tessaly
