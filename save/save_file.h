#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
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

// Where a saved game is looked for, in order, where the next one goes (none when neither the
// program folder nor a per-user folder can take it), and where it goes when that fails.
struct SavePaths {
    std::vector<std::filesystem::path> ReadOrder;
    std::optional<std::filesystem::path> WriteTo;
    std::optional<std::filesystem::path> Fallback = std::nullopt;
    // Whether this copy holds the lock of the file it plays (ReadOrder's first) for its whole
    // run. Once another copy has taken that lock, that file is written no more: the save goes to
    // the other folder.
    bool HoldsLock = true;
    bool operator==(const SavePaths&) const = default;
};

// Tessaly.dat in the program folder while that folder takes new files and is no installed copy
// under /usr; otherwise
// $XDG_STATE_HOME/tessaly/Tessaly.dat, or ~/.local/state/tessaly/Tessaly.dat (relative values
// are ignored). The file that would be written is read first, then the other one. The other one
// is also the fallback for a save, except the program folder of a copy under /usr. A program
// folder that is not known (empty) or not a full path is used as little as an unwritable one
// and is never a fallback: nothing is ever made in the working folder by mistake.
SavePaths ChooseSavePaths(const std::filesystem::path& programFolder, const SaveEnvironment& env);

// Tessaly.dat.lock beside the file the game writes (or would read first, when it writes none):
// the copy that holds it is the one playing that file.
std::filesystem::path LockFileFor(const SavePaths& paths);

// Whether a new file can really be made in the folder (tried, not guessed from permissions,
// which do not bind root).
bool CanCreateFilesIn(const std::filesystem::path& folder);

// Creates the missing folders of the path, private to the user as state folders should be.
std::error_code CreateSaveFolder(const std::filesystem::path& folder);

// Writes a temporary file beside `file` (beside its final target when `file` is a symlink),
// flushes it to disk and renames it over the target, so that a failure at any step leaves the
// old file as it was. The file keeps its permission bits; temporary files that dead processes
// left beside it are removed first. Never throws.
std::error_code WriteFileAtomically(const std::filesystem::path& file, std::string_view contents);

// The whole file, or nullopt when it cannot be read or holds more than maxBytes. Never throws.
std::optional<std::string> ReadFile(const std::filesystem::path& file, std::uintmax_t maxBytes);

// Where a save went, and why each folder tried before it (all of them, when it went nowhere)
// could not take it.
struct SaveOutcome {
    std::optional<std::filesystem::path> SavedTo;
    std::string Reason;  // one line per failed folder, "<file>: <error>"
    bool Saved() const { return SavedTo.has_value(); }
};

// Formats the game (196 draws) and writes it atomically to paths.WriteTo, creating the per-user
// folder when needed; when that fails, to paths.Fallback. Nothing saved, with no draw taken, for
// a game that breaks the limits; nothing saved, with every previous file intact, when both
// writes fail. Never throws.
SaveOutcome SaveGame(const SavedGame& game, RandomSource& random, const SavePaths& paths);

// The name a file that could not be read is kept under, beside it: Tessaly.dat.unreadable, then
// Tessaly.dat.unreadable-2, -3, ... whichever is free.
std::filesystem::path KeptAsideName(const std::filesystem::path& file, int attempt);

// The newest file in paths.ReadOrder that parses as a saved game (of two as new, the first:
// a save that could not replace its file went to the other folder). Every file there that exists
// but cannot be read or parsed is first renamed aside (KeptAsideName) with a line to `log`, so
// that no save lands on it; one that cannot be renamed is struck from paths.WriteTo and
// paths.Fallback instead. Never throws.
std::optional<SavedGame> RestoreGame(SavePaths& paths, std::ostream& log);

}  // namespace tessaly
