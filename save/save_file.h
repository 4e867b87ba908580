#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/random.h"
#include "save/saved_game.h"

namespace tessaly {

inline constexpr std::string_view kSavedGameName = "Tessaly.dat";

// A saved game is a few kilobytes; anything past this is not one, and is never read whole.
inline constexpr std::uintmax_t kMaxSavedGameBytes = 1 << 20;

// The environment values that place the per-user state folder.
struct SaveEnvironment {
    std::string XdgStateHome;
    std::string Home;
};

// XDG_STATE_HOME and HOME of this process (empty when unset).
SaveEnvironment SaveEnvironmentOfProcess();

// Where a saved game is looked for, in order, and where the next one goes (none when neither
// the program folder nor a per-user folder can take it).
struct SavePaths {
    std::vector<std::filesystem::path> ReadOrder;
    std::optional<std::filesystem::path> WriteTo;
    bool operator==(const SavePaths&) const = default;
};

// Tessaly.dat in the program folder while that folder takes new files and is no installed copy
// under /usr; otherwise
// $XDG_STATE_HOME/tessaly/Tessaly.dat, or ~/.local/state/tessaly/Tessaly.dat (relative values
// are ignored). The file that would be written is read first, then the other one.
SavePaths ChooseSavePaths(const std::filesystem::path& programFolder, const SaveEnvironment& env);

// Whether a new file can really be made in the folder (tried, not guessed from permissions,
// which do not bind root).
bool CanCreateFilesIn(const std::filesystem::path& folder);

// Writes a temporary file beside `file`, flushes it to disk and renames it over `file`, so that
// a failure at any step leaves the old file as it was. Never throws.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view contents);

// The whole file, or nullopt when it cannot be read or holds more than maxBytes. Never throws.
std::optional<std::string> ReadFile(const std::filesystem::path& file, std::uintmax_t maxBytes);

// Formats the game (196 draws) and writes it atomically to paths.WriteTo, creating the per-user
// folder when needed. False, with no draw taken and nothing written, for a game that breaks the
// limits; false, with the previous file intact, when the write fails. Never throws.
bool SaveGame(const SavedGame& game, RandomSource& random, const SavePaths& paths);

// The first regular file in paths.ReadOrder that parses as a saved game. Never throws.
std::optional<SavedGame> RestoreGame(const SavePaths& paths);

}  // namespace tessaly
