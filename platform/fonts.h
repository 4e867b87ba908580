#pragma once

#include <QString>
#include <optional>

namespace tessaly {

// The family to ask Qt for when the game names a font: the name itself when it is installed,
// else its stand-in from Debian's font packages when that is installed, else nothing (the
// selection fails).
std::optional<QString> InstalledFamilyFor(const QString& name);

}  // namespace tessaly
