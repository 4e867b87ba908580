/*
 * Finds a theme's banner style; SheetOf keeps the index within kThemes.
 */
#include "view/themes.h"

namespace tessaly {

const ThemeStyle& ThemeOf(int16_t theme) {
    return kThemes[static_cast<size_t>(SheetOf(theme))];
}

}  // namespace tessaly
