#pragma once

#include <QString>
#include <array>
#include <ostream>

namespace tessaly {

// The zoom's steps, times the desktop's own scale.
inline constexpr std::array<double, 6> kZoomSteps = {1, 1.25, 1.5, 2, 2.5, 3};

// The player's view choices, kept per user outside the saved game.
struct ViewChoices {
    double Zoom = 1;
    bool HighContrast = false;  // numbers that stand out (view/colours.h)
};

// Where they are kept: $XDG_CONFIG_HOME/tessaly/tessaly.conf (by default
// ~/.config/tessaly/tessaly.conf), an INI file.
QString ViewSettingsPath();

// The choices as an INI file of them says, and whether the file may be written later: a missing
// file gives the defaults quietly; one that is no file, cannot be read, is no INI file or holds a
// value out of range gives the defaults (for an odd value, that value's) and a line on `errors`,
// and only the last (a file of ours with an odd value) may be written over.
struct ReadChoices {
    ViewChoices Choices;
    bool Writable = true;
};
ReadChoices ReadViewChoices(const QString& path, std::ostream& errors);

// Keeps the choices in the file, its folder made when missing; false, with a line on `errors`,
// when it could not be written.
bool WriteViewChoices(const QString& path, const ViewChoices& choices, std::ostream& errors);

}  // namespace tessaly
