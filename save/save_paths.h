#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace tessaly {

inline constexpr std::string_view kSavedGameName = "Tessaly.dat";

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

// The name a file that could not be read is kept under, beside it: Tessaly.dat.unreadable, then
// Tessaly.dat.unreadable-2, -3, ... whichever is free.
std::filesystem::path KeptAsideName(const std::filesystem::path& file, int attempt);

// The folder a file's path names (the working folder for a bare name).
std::filesystem::path FolderOf(const std::filesystem::path& file);

// Why the game leaves a path alone that it could technically write; each reason reads as the
// end of a line "<file>: <reason>".
enum class LeftAlone { ForeignLink = 1, NotAFile, PlayedElsewhere, LockUnopened };
std::error_code LeftAloneError(LeftAlone why);

// The file a chain of symlinks ends at (the path itself when it is none); it need not exist.
// None, with the reason, for a link that another user made in a folder others may write, unless
// that user owns the folder, as the kernel's fs.protected_symlinks rules for sticky folders: such
// a link could send a save onto any file of the player's.
std::optional<std::filesystem::path> FinalTarget(const std::filesystem::path& file,
                                                 std::error_code& ec);

// A FIFO, a device or a socket is never replaced by a save (LeftAlone::NotAFile); a folder is
// left to the rename, which refuses it.
std::error_code RefuseSpecialFile(const std::filesystem::path& target);

}  // namespace tessaly
