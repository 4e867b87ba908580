/*
 * Turns a cell's kind and number into a sprite index, and a theme number into its sheet and banner
 * style, replacing values out of range with the Floor sprite or theme 0.
 */
#include "view/tile_sheets.h"

#include "game/board_state.h"

namespace tessaly {

int SpriteOf(int16_t kind, int16_t num) {
    switch (kind) {
        case Tile:
            return num >= 0 && num <= 9 ? num : kFloorSprite;
        case Floor:
            return kFloorSprite;
        case Hole:
            return kHoleSprite;
        case Clue:
        case Tally:
            return kFaceSprite;
        case Corner:
            return kCornerSprite;
        default:
            return kFloorSprite;
    }
}

int SheetOf(int16_t theme) {
    return theme >= 0 && theme < kThemeCount ? theme : 0;
}

const ThemeStyle& ThemeOf(int16_t theme) {
    // Going through SheetOf keeps a negative theme from becoming a huge index.
    return kThemes[static_cast<size_t>(SheetOf(theme))];
}

}  // namespace tessaly
