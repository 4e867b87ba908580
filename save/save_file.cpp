#include "save/save_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <ostream>

#include "platform/translation.h"
#include "save/atomic_file.h"

namespace tessaly {

namespace fs = std::filesystem;

namespace {

std::error_code LastError() {
    return {errno, std::generic_category()};
}

// The lock of another folder's save, taken for a moment so that no copy that plays that file
// sees it written or removed under it; let go on destruction. A copy that plays a file has made
// its lock file, so a missing one means that none does, and none is made here.
class MomentaryLock {
  public:
    explicit MomentaryLock(const fs::path& file) {
        const fs::path lock = fs::path(file).concat(".lock");
        fd_ = ::open(lock.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0 && errno != ENOENT)
            fd_ = ::open(lock.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0) {
            if (errno != ENOENT) openError_ = errno;
            return;
        }
        if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK) {
                taken_ = true;
            } else {
                openError_ = errno;
            }
        }
    }
    ~MomentaryLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    MomentaryLock(const MomentaryLock&) = delete;
    MomentaryLock& operator=(const MomentaryLock&) = delete;

    // No other copy of the game plays the file.
    bool Free() const { return !taken_ && openError_ == 0; }

    // Why the file may not be written now: another copy plays it, or its lock could not be
    // opened or taken (said with the system's reason).
    std::string Reason() const {
        if (taken_) return LeftAloneError(LeftAlone::PlayedElsewhere).message();
        if (openError_ == 0) return {};
        return LeftAloneError(LeftAlone::LockUnopened).message() + " (" +
               std::generic_category().message(openError_) + ")";
    }

  private:
    int fd_ = -1;
    int openError_ = 0;
    bool taken_ = false;
};

// Renames `file` to a free KeptAsideName; never replaces what is there.
std::error_code RenameAside(const fs::path& file, fs::path& keptAs) {
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        keptAs = KeptAsideName(file, attempt);
        if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, keptAs.c_str(), RENAME_NOREPLACE) == 0) {
            return {};
        }
        if (errno == EEXIST) continue;
        if (errno != EINVAL) return LastError();
        // A file system that cannot refuse to replace: look first, then rename.
        std::error_code ec;
        if (fs::exists(fs::symlink_status(keptAs, ec))) continue;
        if (::rename(file.c_str(), keptAs.c_str()) == 0) return {};
        return LastError();
    }
    return std::make_error_code(std::errc::file_exists);
}

// What reading a saved game's path found.
struct Reading {
    enum Outcome {
        Missing,    // nothing there, a dangling link, or a folder
        LeftAlone,  // not opened: `error` says why, and nothing may be saved over it
        Read,       // read whole, in `text`
        TooLarge,   // read, and longer than a saved game can be
    } outcome = Missing;
    std::string text;
    std::error_code error;
};

Reading ReadSaved(const fs::path& file, std::uintmax_t maxBytes) {
    Reading reading;
    std::error_code ec;
    const std::optional<fs::path> target = FinalTarget(file, ec);
    if (!target) {
        reading.outcome = Reading::LeftAlone;
        reading.error = ec;
        return reading;
    }
    struct stat st {};
    if (::stat(target->c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return reading;
    if (!S_ISREG(st.st_mode)) {
        reading.outcome = Reading::LeftAlone;
        reading.error = LeftAloneError(LeftAlone::NotAFile);
        return reading;
    }
    // Non-blocking and without following: a FIFO swapped in meanwhile cannot hold up the start.
    const int fd = ::open(target->c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        reading.outcome = Reading::LeftAlone;
        reading.error = fd < 0 ? LastError() : LeftAloneError(LeftAlone::NotAFile);
        if (fd >= 0) ::close(fd);
        return reading;
    }
    reading.outcome = Reading::Read;
    std::array<char, 8192> buffer;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            reading.outcome = Reading::LeftAlone;
            reading.error = LastError();
            break;
        }
        if (n == 0) break;
        reading.text.append(buffer.data(), static_cast<size_t>(n));
        if (reading.text.size() > maxBytes) {
            reading.outcome = Reading::TooLarge;
            break;
        }
    }
    ::close(fd);
    return reading;
}

bool Before(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// After a save to `saved`, a saved game in another of the paths is an older game: it is removed,
// so that the two folders never disagree, when it is a plain file of the player's that no other
// running copy plays. One that stays, dated as new or newer (a clock set back, a copy from
// elsewhere), dates the new save past it, so that the game the player last saved is the newest.
void RetireOtherCopies(const fs::path& saved, const SavePaths& paths) {
    struct stat now {};
    if (::stat(saved.c_str(), &now) != 0) return;
    for (const fs::path& other : paths.ReadOrder) {
        if (other == saved) continue;
        struct stat st {};
        struct stat kept {};
        if (::lstat(other.c_str(), &st) != 0 || ::stat(other.c_str(), &kept) != 0) continue;
        // A link led the save onto the other path's very file: that is the game just saved.
        if (kept.st_dev == now.st_dev && kept.st_ino == now.st_ino) continue;
        // Only a game: a file that does not read as one is not this save's to remove.
        const Reading reading = ReadSaved(other, kMaxSavedGameBytes);
        if (reading.outcome != Reading::Read || !ParseSavedGame(reading.text)) continue;
        // The file this copy plays is locked already; another one only when no copy plays it.
        // One whose lock another copy took is that copy's game.
        const bool played = other == paths.ReadOrder.front();
        if (played && !paths.HoldsLock) continue;
        if (S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            (played || MomentaryLock(other).Free()) && ::unlink(other.c_str()) == 0) {
            continue;
        }
        if (Before(kept.st_mtim, now.st_mtim)) continue;
        const timespec times[2] = {{0, UTIME_OMIT}, {kept.st_mtim.tv_sec + 1, 0}};
        ::utimensat(AT_FDCWD, saved.c_str(), times, 0);
    }
}

}  // namespace

std::error_code WriteFileAtomically(const fs::path& file, std::string_view contents) {
    try {
        std::error_code ec;
        const std::optional<fs::path> target = FinalTarget(file, ec);
        if (!target) return ec;
        ec = RefuseSpecialFile(*target);
        if (ec) return ec;
        return ReplaceFileAtomically(*target, contents);
    } catch (const std::bad_alloc&) {
        return std::make_error_code(std::errc::not_enough_memory);
    } catch (...) {
        return std::make_error_code(std::errc::io_error);
    }
}

std::optional<std::string> ReadFile(const fs::path& file, std::uintmax_t maxBytes) {
    try {
        Reading reading = ReadSaved(file, maxBytes);
        if (reading.outcome != Reading::Read) return std::nullopt;
        return std::move(reading.text);
    } catch (...) {
        return std::nullopt;
    }
}

SaveOutcome SaveGame(const SavedGame& game, RandomSource& random, const SavePaths& paths) {
    SaveOutcome outcome;
    try {
        if (!MeetsSavedGameLimits(game)) {
            // TRANSLATORS: why a game could not be saved: a board no saved game can hold.
            outcome.Reason = _("the game is outside what the file can hold");
            return outcome;
        }
        if (!paths.WriteTo && !paths.Fallback) {
            outcome.Reason =
                // TRANSLATORS: why a game could not be saved; XDG_STATE_HOME and HOME are the names
                // of environment variables.
                _("there is no folder to save in: neither XDG_STATE_HOME nor HOME "
                  "is set to a full path");
            return outcome;
        }
        const std::string text = FormatSavedGame(game, random);
        for (const auto& file : {paths.WriteTo, paths.Fallback}) {
            if (!file) continue;
            std::error_code ec = CreateSaveFolder(FolderOf(*file));
            // The file this copy plays is locked for its whole run; any other only while it is
            // written, and not at all while another copy plays it. Once another copy has taken
            // the lock of the file this one plays, it is that copy's.
            const bool played = !paths.ReadOrder.empty() && *file == paths.ReadOrder.front();
            std::string why;
            std::optional<MomentaryLock> lock;
            if (!ec && played && !paths.HoldsLock) {
                why = LeftAloneError(LeftAlone::PlayedElsewhere).message();
            } else if (!ec && !played) {
                lock.emplace(*file);
                why = lock->Reason();
            }
            if (!ec && why.empty()) ec = WriteFileAtomically(*file, text);
            if (!ec && why.empty()) {
                outcome.SavedTo = *file;
                RetireOtherCopies(*file, paths);
                return outcome;
            }
            if (!outcome.Reason.empty()) outcome.Reason += '\n';
            outcome.Reason +=
                // TRANSLATORS: why one file could not be saved: %1 its path, %2 what went wrong.
                Fill(C_("file and fault", "%1: %2"), {file->string(), ec ? ec.message() : why});
        }
    } catch (...) {
        outcome.SavedTo.reset();
        if (outcome.Reason.empty()) outcome.Reason = _("out of memory");
    }
    return outcome;
}

std::optional<SavedGame> RestoreGame(SavePaths& paths, std::ostream& log) {
    std::optional<SavedGame> found;
    fs::file_time_type foundTime{};
    const auto strike = [&paths](const fs::path& file) {
        if (paths.WriteTo == file) paths.WriteTo.reset();
        if (paths.Fallback == file) paths.Fallback.reset();
    };
    try {
        for (const fs::path& file : paths.ReadOrder) {
            std::error_code ec;
            const Reading reading = ReadSaved(file, kMaxSavedGameBytes);
            if (reading.outcome == Reading::Missing) continue;
            if (reading.outcome == Reading::LeftAlone) {
                // Not the game's to judge: a file the player cannot read may be someone's, and
                // a link or a FIFO leads elsewhere.
                const char* alone =
                    // TRANSLATORS: at start, on the terminal after "tessaly: ": %1 a saved game's
                    // path, %2 why it could not be opened.
                    _("%1 could not be opened (%2); it is left as it is, and no game will be "
                      "saved over it");
                log << "tessaly: " << Fill(alone, {file.string(), reading.error.message()}) << '\n';
                strike(file);
                continue;
            }
            std::optional<SavedGame> game;
            if (reading.outcome == Reading::Read) game = ParseSavedGame(reading.text);
            if (game) {
                // A save that had to go to the other folder is newer than the file it could not
                // replace, and is the game the player left.
                const fs::file_time_type time = fs::last_write_time(file, ec);
                if (!found || (!ec && time > foundTime)) {
                    found = std::move(game);
                    foundTime = time;
                }
                continue;
            }
            // Read and no saved game: kept before anything can be saved over it, so that a hand
            // edit or a cut copy is not lost.
            fs::path keptAs;
            ec = RenameAside(file, keptAs);
            if (!ec) {
                // TRANSLATORS: at start, after "tessaly: ": %1 a saved game's path that holds no
                // game, %2 the name it is kept under.
                const char* kept = _("%1 could not be read; kept as %2");
                log << "tessaly: " << Fill(kept, {file.string(), keptAs.string()}) << '\n';
                continue;
            }
            const char* unkept =
                // TRANSLATORS: at start, after "tessaly: ": %1 a saved game's path that holds no
                // game, %2 why it could not be renamed.
                _("%1 could not be read, nor kept aside (%2); no game will be saved over it");
            log << "tessaly: " << Fill(unkept, {file.string(), ec.message()}) << '\n';
            strike(file);
        }
    } catch (...) {
    }
    log.flush();
    return found;
}

}  // namespace tessaly
