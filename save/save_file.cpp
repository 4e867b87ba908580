#include "save/save_file.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <random>

namespace tessaly {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTemporarySuffix = ".tmp";
// The random part of a temporary file's name: this many lowercase hexadecimal digits.
constexpr size_t kTemporaryRandomDigits = 8;

std::error_code LastError() {
    return {errno, std::generic_category()};
}

// Why the game leaves a path alone that it could technically write.
enum class LeftAlone { ForeignLink = 1, NotAFile, PlayedElsewhere, LockUnopened };

class LeftAloneCategory final : public std::error_category {
  public:
    const char* name() const noexcept override { return "tessaly-save"; }
    std::string message(int value) const override {
        switch (static_cast<LeftAlone>(value)) {
            case LeftAlone::ForeignLink:
                return "a link another user made in a folder others may write; not followed";
            case LeftAlone::NotAFile:
                return "not a plain file: a FIFO, a device or a socket";
            case LeftAlone::PlayedElsewhere:
                return "another copy of the game is playing it";
            case LeftAlone::LockUnopened:
                return "its lock could not be opened or taken";
        }
        return "left alone";
    }
};

std::error_code Error(LeftAlone why) {
    static const LeftAloneCategory category;
    return {static_cast<int>(why), category};
}

std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::optional<fs::path> UserStateFile(const SaveEnvironment& env) {
    const fs::path state(env.XdgStateHome);
    if (!env.XdgStateHome.empty() && state.is_absolute()) {
        return state / "tessaly" / kSavedGameName;
    }
    const fs::path home(env.Home);
    if (!env.Home.empty() && home.is_absolute()) {
        return home / ".local" / "state" / "tessaly" / kSavedGameName;
    }
    return std::nullopt;
}

fs::path FolderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// Beside `file`: its name, this process's id (so that a leftover names the process that left
// it) and a random part of eight hexadecimal digits (so that no leftover, not even one of a
// recycled id, is in the way): "Tessaly.dat.<pid>.<8 hex digits>.tmp".
fs::path TemporaryNameFor(const fs::path& file) {
    static std::random_device device;
    constexpr char kDigits[] = "0123456789abcdef";
    uint32_t random = static_cast<uint32_t>(device());
    std::string hex(kTemporaryRandomDigits, '0');
    for (size_t i = hex.size(); i-- > 0; random >>= 4)
        hex[i] = kDigits[random & 15];
    std::string suffix = ".";
    suffix += std::to_string(::getpid());
    suffix += '.';
    suffix += hex;
    suffix += kTemporarySuffix;
    return fs::path(file).concat(suffix);
}

// Opens a new temporary file beside `file`, created with 0666 less the umask, as a plain new
// file would be.
int CreateTemporaryBeside(const fs::path& file, fs::path& temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = TemporaryNameFor(file);
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The id of the process that made a temporary file of `file`, when `name` is exactly of the form
// TemporaryNameFor gives: "<name>.<pid>.<8 lowercase hex digits>.tmp", the pid in plain decimal.
// Anything else, however alike, is someone else's file.
std::optional<pid_t> TemporaryOwner(std::string_view name, std::string_view fileName) {
    if (!name.starts_with(fileName) || !name.ends_with(kTemporarySuffix)) return std::nullopt;
    std::string_view middle = name.substr(fileName.size());
    middle.remove_suffix(std::min(middle.size(), kTemporarySuffix.size()));
    // ".<pid>.<random>"
    if (middle.size() < 3 + kTemporaryRandomDigits || middle.front() != '.') return std::nullopt;
    const std::string_view random = middle.substr(middle.size() - kTemporaryRandomDigits);
    const std::string_view pidText = middle.substr(1, middle.size() - kTemporaryRandomDigits - 2);
    if (middle[middle.size() - kTemporaryRandomDigits - 1] != '.') return std::nullopt;
    for (const char c : random) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return std::nullopt;
    }
    if (pidText.empty() || pidText.front() == '0') return std::nullopt;
    pid_t pid = 0;
    const auto [end, ec] = std::from_chars(pidText.data(), pidText.data() + pidText.size(), pid);
    if (ec != std::errc() || end != pidText.data() + pidText.size() || pid <= 0) {
        return std::nullopt;
    }
    return pid;
}

// Removes what earlier saves of `file` left behind when their process died mid-write: plain
// files of this user's, named as this game names them.
void RemoveLeftoverTemporaries(const fs::path& file) {
    std::error_code ec;
    const std::string fileName = file.filename().string();
    for (auto it = fs::directory_iterator(FolderOf(file), ec);
         !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::optional<pid_t> owner = TemporaryOwner(name, fileName);
        if (!owner) continue;
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::geteuid()) {
            continue;
        }
        // Saves run one at a time, so one of this process's id is a leftover of an earlier
        // process that had the same id.
        if (*owner == ::getpid() || (::kill(*owner, 0) != 0 && errno == ESRCH)) {
            ::unlink(it->path().c_str());
        }
    }
}

// Whether the link `link` (lstat in `st`) may be followed: not when another user made it in a
// folder others may write, unless that user owns the folder, as the kernel's
// fs.protected_symlinks rules for sticky folders. Such a link could send a save onto any file
// of the player's.
bool MayFollow(const fs::path& link, const struct stat& st) {
    if (st.st_uid == ::geteuid()) return true;
    struct stat folder {};
    if (::stat(FolderOf(link).c_str(), &folder) != 0) return false;
    if ((folder.st_mode & (S_IWGRP | S_IWOTH)) == 0) return true;
    return folder.st_uid == st.st_uid;
}

// The file a chain of symlinks ends at (the path itself when it is none); it need not exist.
// None, with the reason, for a link that may not be followed (MayFollow).
std::optional<fs::path> FinalTarget(const fs::path& file, std::error_code& ec) {
    fs::path target = file;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            ec.clear();  // a target that is not there yet is written as a new file
            return target;
        }
        if (!MayFollow(target, st)) {
            ec = Error(LeftAlone::ForeignLink);
            return std::nullopt;
        }
        const fs::path next = fs::read_symlink(target, ec);
        if (ec) return std::nullopt;
        target = next.is_absolute() ? next : FolderOf(target) / next;
    }
    ec = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    return std::nullopt;
}

// A FIFO, a device or a socket is never replaced by a save; a folder is left to the rename,
// which refuses it.
std::error_code RefuseSpecialFile(const fs::path& target) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0) return {};
    if (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) return {};
    return Error(LeftAlone::NotAFile);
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
        if (taken_) return Error(LeftAlone::PlayedElsewhere).message();
        if (openError_ == 0) return {};
        return Error(LeftAlone::LockUnopened).message() + " (" +
               std::generic_category().message(openError_) + ")";
    }

  private:
    int fd_ = -1;
    int openError_ = 0;
    bool taken_ = false;
};

std::error_code WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return LastError();
        }
        data.remove_prefix(static_cast<size_t>(written));
    }
    return {};
}

// Gives the new file the old one's owner and permissions; an owner that cannot be given is no
// reason to lose the game.
std::error_code TakeOverAttributes(int fd, const fs::path& old) {
    struct stat was {};
    if (::stat(old.c_str(), &was) != 0) return {};  // a new file keeps 0666 less the umask
    struct stat now {};
    if (::fstat(fd, &now) == 0 && (now.st_uid != was.st_uid || now.st_gid != was.st_gid)) {
        [[maybe_unused]] const int ignored = ::fchown(fd, was.st_uid, was.st_gid);
    }
    // Only the permission bits: a set-user-ID, set-group-ID or sticky bit on a saved game is
    // never the game's.
    if (::fchmod(fd, was.st_mode & 0777) != 0) return LastError();
    return {};
}

// Makes the rename itself durable; the new file is complete either way, so a failure is no
// reason to report the save as failed.
void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool IsUnderUsr(const fs::path& folder) {
    const fs::path normal = folder.lexically_normal();
    auto part = normal.begin();
    return part != normal.end() && *part == "/" && ++part != normal.end() && *part == "usr";
}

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

}  // namespace

SaveEnvironment SaveEnvironmentOfProcess() {
    return {EnvironmentValue("XDG_STATE_HOME"), EnvironmentValue("HOME")};
}

bool CanCreateFilesIn(const fs::path& folder) {
    fs::path probe;
    const int fd = CreateTemporaryBeside(folder / kSavedGameName, probe);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

SavePaths ChooseSavePaths(const fs::path& programFolder, const SaveEnvironment& env) {
    const fs::path programFile = programFolder / kSavedGameName;
    const std::optional<fs::path> userFile = UserStateFile(env);
    std::error_code ec;
    // A folder in the file's place cannot be renamed over, so it makes the program folder
    // unwritable for the game.
    // A copy installed under /usr keeps its games per user, even when root, who could write
    // there, plays it.
    const bool installed = IsUnderUsr(programFolder);
    // A folder not known as a full path would be the working folder, or one below it.
    const bool known = programFolder.is_absolute();
    const bool programWritable = known && !installed && CanCreateFilesIn(programFolder) &&
                                 !fs::is_directory(programFile, ec);

    SavePaths paths;
    if (programWritable) {
        paths.WriteTo = programFile;
        paths.Fallback = userFile;
        paths.ReadOrder.push_back(programFile);
        if (userFile) paths.ReadOrder.push_back(*userFile);
    } else {
        paths.WriteTo = userFile;
        if (!installed && known) paths.Fallback = programFile;
        if (userFile) paths.ReadOrder.push_back(*userFile);
        if (known) paths.ReadOrder.push_back(programFile);
    }
    return paths;
}

fs::path LockFileFor(const SavePaths& paths) {
    if (paths.WriteTo) return fs::path(*paths.WriteTo).concat(".lock");
    if (paths.ReadOrder.empty()) return {};
    return fs::path(paths.ReadOrder.front()).concat(".lock");
}

std::error_code CreateSaveFolder(const fs::path& folder) {
    fs::path prefix;
    for (const fs::path& part : folder) {
        prefix /= part;
        if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return LastError();
    }
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return ec ? ec : std::make_error_code(std::errc::not_a_directory);
    return {};
}

std::error_code WriteFileAtomically(const fs::path& file, std::string_view contents) {
    try {
        std::error_code ec;
        const std::optional<fs::path> target = FinalTarget(file, ec);
        if (!target) return ec;
        ec = RefuseSpecialFile(*target);
        if (ec) return ec;
        RemoveLeftoverTemporaries(*target);
        fs::path temporary;
        const int fd = CreateTemporaryBeside(*target, temporary);
        if (fd < 0) return LastError();
        ec = TakeOverAttributes(fd, *target);
        if (!ec) ec = WriteAll(fd, contents);
        if (!ec && ::fsync(fd) != 0) ec = LastError();
        if (::close(fd) != 0 && !ec) ec = LastError();
        if (!ec && ::rename(temporary.c_str(), target->c_str()) != 0) ec = LastError();
        if (ec) {
            ::unlink(temporary.c_str());
            return ec;
        }
        SyncFolder(FolderOf(*target));
        return {};
    } catch (const std::bad_alloc&) {
        return std::make_error_code(std::errc::not_enough_memory);
    } catch (...) {
        return std::make_error_code(std::errc::io_error);
    }
}

namespace {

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
        reading.error = Error(LeftAlone::NotAFile);
        return reading;
    }
    // Non-blocking and without following: a FIFO swapped in meanwhile cannot hold up the start.
    const int fd = ::open(target->c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        reading.outcome = Reading::LeftAlone;
        reading.error = fd < 0 ? LastError() : Error(LeftAlone::NotAFile);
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
            outcome.Reason = "the game is outside what the file can hold";
            return outcome;
        }
        if (!paths.WriteTo && !paths.Fallback) {
            outcome.Reason =
                "there is no folder to save in: neither XDG_STATE_HOME nor HOME is set to a "
                "full path";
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
                why = Error(LeftAlone::PlayedElsewhere).message();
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
            outcome.Reason += file->string() + ": " + (ec ? ec.message() : why);
        }
    } catch (...) {
        outcome.SavedTo.reset();
        if (outcome.Reason.empty()) outcome.Reason = "out of memory";
    }
    return outcome;
}

fs::path KeptAsideName(const fs::path& file, int attempt) {
    std::string suffix = ".unreadable";
    if (attempt > 1) {
        suffix += '-';
        suffix += std::to_string(attempt);
    }
    return fs::path(file).concat(suffix);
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
                log << "tessaly: " << file.string() << " could not be opened ("
                    << reading.error.message() << "); it is left as it is, and no game will be "
                    << "saved over it\n";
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
                log << "tessaly: " << file.string() << " could not be read; kept as "
                    << keptAs.string() << '\n';
                continue;
            }
            log << "tessaly: " << file.string() << " could not be read, nor kept aside ("
                << ec.message() << "); no game will be saved over it\n";
            strike(file);
        }
    } catch (...) {
    }
    log.flush();
    return found;
}

}  // namespace tessaly
