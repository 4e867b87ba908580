#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/surface.h"

namespace tessaly {

// The sprites of a sheet that are not tiles.
inline constexpr int kFloorSprite = 10;
inline constexpr int kHoleSprite = 11;
inline constexpr int kFaceSprite = 12;  // Clue and Tally alike: a blank face under the number
inline constexpr int kCornerSprite = 13;

// What a theme gives the result banner.
struct ThemeStyle {
    uint32_t BannerColor;  // 0x00BBGGRR
    std::string_view BannerFont;
};

// Row t is theme t, the CmType item "A" + t; its sheet is Img(t).
inline constexpr std::array<ThemeStyle, kThemeCount> kThemes{{
    {10543344, "Lucida Handwriting"},
    {10526880, "Westminster"},
    {4251808, "Matisse ITC"},
    {8437984, "Comic Sans MS"},
    {16777215, "Copperplate Gothic Bold"},
}};

// The sprite that shows a cell of this kind and number. Play never yields anything else, but a
// hand-edited saved game can: a kind outside 0 to 5, or a Tile numbered outside 0 to 9, shows
// the Floor sprite, so every input names one of the 14 sprites.
int SpriteOf(int16_t kind, int16_t num);

// The sheet (and theme row) in use for Theme; a Theme outside 0 to 4 falls back to theme 0.
int SheetOf(int16_t theme);
const ThemeStyle& ThemeOf(int16_t theme);

}  // namespace tessaly
