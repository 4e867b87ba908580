#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

namespace tessaly {

// Replaces the file `target` (not a link: the caller has followed those) with `contents`, so that
// a crash, a full disk or a failure at any step leaves either the old file or the new one whole:
// a temporary file beside it, written, flushed to disk (fsync), renamed over the target, and the
// folder synced so that the rename lasts too. The new file takes the old one's owner where it
// can and its permission bits; temporary files that dead processes left beside it are removed
// first. Never throws.
std::error_code ReplaceFileAtomically(const std::filesystem::path& target,
                                      std::string_view contents);

// Opens a new file beside `file` under a temporary name of this game's form
// ("<name>.<pid>.<8 hex digits>.tmp", set in `temporary`), created with 0666 less the umask, as a
// plain new file would be: its descriptor, or -1 with errno set.
int CreateTemporaryBeside(const std::filesystem::path& file, std::filesystem::path& temporary);

}  // namespace tessaly
