#include "view/themes.h"

namespace tessaly {

int SpriteOf(CellKind kind, int16_t num) {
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

int SheetOf(int16_t theme) {
    return theme >= 0 && theme < kTileSets ? theme : 0;
}

const ThemeStyle& ThemeOf(int16_t theme) {
    return kThemes[static_cast<size_t>(SheetOf(theme))];
}

}  // namespace tessaly
