#pragma once

#include <QString>
#include <optional>
#include <span>

namespace tessaly {

// A font the game names, what it is used for, the Debian font that looks closest, and the
// package that brings it (listed in scripts/packages.txt).
struct FontStandIn {
    const char16_t* Name;
    const char* Use;  // English, marked for the catalogue: Gettext(Use) where it is shown
    const char16_t* Family;
    const char* Package;
};

// Every font the game names, the board's own first, then the banners of sets A to E.
std::span<const FontStandIn> FontStandIns();

// The family to ask Qt for when the game names a font: the name itself when it is installed,
// else its stand-in from Debian's font packages, a substitution of the name in Qt's font
// matching (QFont::substitutes), when that is installed, else nothing (the selection fails).
std::optional<QString> InstalledFamilyFor(const QString& name);

}  // namespace tessaly
