/*
 * Checks the two lookups that choose what is drawn, cell to sprite and theme to sheet, with valid
 * values and with ones out of range, which must give a fallback.
 */
#include "view/themes.h"

#include <gtest/gtest.h>

#include "game/board_state.h"

namespace tessaly {
namespace {

using enum CellKind;

CellKind Stray(int kind) {
    return static_cast<CellKind>(kind);
}

TEST(SpriteOf, EachKindShowsItsSpriteAndStrayValuesShowTheFloor) {
    const struct {
        CellKind kind;
        int16_t num;
        // A tile's number is its sprite only from 0 to 9: unchecked, a tile numbered 13 would show
        // the corner's sprite instead of the floor's 10.
        int sprite;
    } cases[] = {
        {Tile, 0, 0},
        {Tile, 7, 7},
        {Tile, 9, 9},
        {Floor, 0, 10},
        {Floor, 6, 10},
        {Hole, 0, 11},
        {Clue, -72, 12},
        {Tally, 5, 12},
        {Corner, 0, 13},
        // Only a hand-edited saved game gets here.
        {Tile, -1, 10},
        {Tile, 10, 10},
        {Tile, 13, 10},
        {Tile, 32767, 10},
        {Stray(6), 0, 10},
        {Stray(-1), 3, 10},
        {Stray(32767), 12, 10},
        {Stray(-32768), 0, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(c.kind) << " num " << c.num);
        EXPECT_EQ(SpriteOf(c.kind, c.num), c.sprite);
    }
}

TEST(SheetOf, AThemeOutsideTheListFallsBackToThemeA) {
    for (int16_t theme = 0; theme < kTileSets; ++theme) {
        EXPECT_EQ(SheetOf(theme), theme);
        // Comparing addresses demands the table's own entry, not one with equal contents.
        EXPECT_EQ(&ThemeOf(theme), &kThemes[static_cast<size_t>(theme)]);
    }
    // The 5 is outside only while kTileSets is at most 5; with a sixth set the loop above would
    // expect 5 here.
    for (const int16_t theme : {-1, 5, 32767, -32768}) {
        EXPECT_EQ(SheetOf(theme), 0) << theme;
        EXPECT_EQ(&ThemeOf(theme), &kThemes[0]) << theme;
    }
}

}  // namespace
}  // namespace tessaly
