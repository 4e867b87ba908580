#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/random.h"
#include "save/save_paths.h"
#include "save/saved_game.h"

namespace tessaly {

// A saved game is a few kilobytes; anything past this is not one, and is never read whole.
inline constexpr std::uintmax_t kMaxSavedGameBytes = 1 << 20;

// Writes `file` atomically (ReplaceFileAtomically), through the links the player may follow
// (FinalTarget) onto a plain file or a new one, never onto a FIFO, a device or a socket. Never
// throws.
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

// The newest file in paths.ReadOrder that parses as a saved game (of two as new, the first:
// a save that could not replace its file went to the other folder). Every file there that exists
// but cannot be read or parsed is first renamed aside (KeptAsideName) with a line to `log`, so
// that no save lands on it; one that cannot be renamed is struck from paths.WriteTo and
// paths.Fallback instead. Never throws.
std::optional<SavedGame> RestoreGame(SavePaths& paths, std::ostream& log);

}  // namespace tessaly
