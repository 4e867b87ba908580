#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "game/board_state.h"
#include "platform/surface.h"
#include "view/colours.h"

namespace tessaly {

// The sprites of a sheet that are not tiles.
inline constexpr int kFloorSprite = 10;
inline constexpr int kHoleSprite = 11;
inline constexpr int kFaceSprite = 12;  // Clue and Tally alike: a blank face under the number
inline constexpr int kCornerSprite = 13;

// What a tile set gives the result banner.
struct ThemeStyle {
    Rgb BannerColor;
    std::string_view BannerFont;
};

// Row t is tile set t, "A" + t, drawn from sheet t.
inline constexpr std::array<ThemeStyle, kTileSets> kThemes{{
    {kPaleGold, "Lucida Handwriting"},
    {kMidGrey, "Westminster"},
    {kYellowGreen, "Matisse ITC"},
    {kTan, "Comic Sans MS"},
    {kWhite, "Copperplate Gothic Bold"},
}};

// The sprite that shows a cell of this kind and number. A Tile numbered outside 0 to 9, or a kind
// outside the six, shows the Floor sprite, so every input names one of the 14 sprites.
constexpr int SpriteOf(CellKind kind, int16_t num) {
    switch (kind) {
        case CellKind::Tile:
            return num >= 0 && num <= 9 ? num : kFloorSprite;
        case CellKind::Floor:
            return kFloorSprite;
        case CellKind::Hole:
            return kHoleSprite;
        case CellKind::Clue:
        case CellKind::Tally:
            return kFaceSprite;
        case CellKind::Corner:
            return kCornerSprite;
    }
    return kFloorSprite;
}

// The sheet (and theme row) in use for Theme; a Theme outside 0 to 4 falls back to set 0.
constexpr int SheetOf(int16_t theme) {
    return theme >= 0 && theme < kTileSets ? theme : 0;
}
const ThemeStyle& ThemeOf(int16_t theme);

}  // namespace tessaly
