#include "save/save_file.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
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

std::error_code LastError() {
    return {errno, std::generic_category()};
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
// it) and a random part (so that no leftover, not even one of a recycled id, is in the way).
fs::path TemporaryNameFor(const fs::path& file) {
    static std::random_device device;
    std::array<char, 9> random{};
    const auto end = std::to_chars(random.data(), random.data() + 8,
                                   static_cast<unsigned long>(device()) & 0xffffffffUL, 16);
    std::string suffix = ".";
    suffix += std::to_string(::getpid());
    suffix += '.';
    suffix.append(random.data(), end.ptr);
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

// The id of the process that made a temporary file of `file`, when `name` is one; this game
// has named them "<name>.<pid>.<random>.tmp", and once "<name>.<pid>-<count>.tmp".
std::optional<pid_t> TemporaryOwner(std::string_view name, std::string_view fileName) {
    if (name.size() <= fileName.size() + 1 + kTemporarySuffix.size()) return std::nullopt;
    if (!name.starts_with(fileName) || name[fileName.size()] != '.') return std::nullopt;
    if (!name.ends_with(kTemporarySuffix)) return std::nullopt;
    const std::string_view middle = name.substr(fileName.size() + 1);
    pid_t pid = 0;
    const auto [end, ec] = std::from_chars(middle.data(), middle.data() + middle.size(), pid);
    if (ec != std::errc() || pid <= 0 || end == middle.data() + middle.size()) return std::nullopt;
    if (*end != '.' && *end != '-') return std::nullopt;
    return pid;
}

// Removes what earlier saves of `file` left behind when their process died mid-write.
void RemoveLeftoverTemporaries(const fs::path& file) {
    std::error_code ec;
    const std::string fileName = file.filename().string();
    for (auto it = fs::directory_iterator(FolderOf(file), ec);
         !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::optional<pid_t> owner = TemporaryOwner(name, fileName);
        if (!owner) continue;
        // Saves run one at a time, so one of this process's id is a leftover of an earlier
        // process that had the same id.
        if (*owner == ::getpid() || (::kill(*owner, 0) != 0 && errno == ESRCH)) {
            ::unlink(it->path().c_str());
        }
    }
}

// The file a chain of symlinks ends at (the path itself when it is none); it need not exist.
std::optional<fs::path> FinalTarget(const fs::path& file, std::error_code& ec) {
    fs::path target = file;
    for (int depth = 0; depth < 40; ++depth) {
        if (!fs::is_symlink(target, ec)) {
            ec.clear();  // a target that is not there yet is written as a new file
            return target;
        }
        const fs::path next = fs::read_symlink(target, ec);
        if (ec) return std::nullopt;
        target = next.is_absolute() ? next : FolderOf(target) / next;
    }
    ec = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    return std::nullopt;
}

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

// Gives the new file the old one's owner and mode; an owner that cannot be given is no reason
// to lose the game.
std::error_code TakeOverAttributes(int fd, const fs::path& old) {
    struct stat was {};
    if (::stat(old.c_str(), &was) != 0) return {};  // a new file keeps 0666 less the umask
    struct stat now {};
    if (::fstat(fd, &now) == 0 && (now.st_uid != was.st_uid || now.st_gid != was.st_gid)) {
        [[maybe_unused]] const int ignored = ::fchown(fd, was.st_uid, was.st_gid);
    }
    if (::fchmod(fd, was.st_mode & 07777) != 0) return LastError();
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
    const bool programWritable =
        !installed && CanCreateFilesIn(programFolder) && !fs::is_directory(programFile, ec);

    SavePaths paths;
    if (programWritable) {
        paths.WriteTo = programFile;
        paths.Fallback = userFile;
        paths.ReadOrder.push_back(programFile);
        if (userFile) paths.ReadOrder.push_back(*userFile);
    } else {
        paths.WriteTo = userFile;
        if (!installed) paths.Fallback = programFile;
        if (userFile) paths.ReadOrder.push_back(*userFile);
        paths.ReadOrder.push_back(programFile);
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

std::optional<std::string> ReadFile(const fs::path& file, std::uintmax_t maxBytes) {
    try {
        std::ifstream in(file, std::ios::binary);
        if (!in) return std::nullopt;
        std::string data;
        std::array<char, 8192> buffer;
        while (in.read(buffer.data(), buffer.size()) || in.gcount() > 0) {
            data.append(buffer.data(), static_cast<size_t>(in.gcount()));
            if (data.size() > maxBytes) return std::nullopt;
        }
        if (in.bad()) return std::nullopt;
        return data;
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
            if (!ec) ec = WriteFileAtomically(*file, text);
            if (!ec) {
                outcome.SavedTo = *file;
                return outcome;
            }
            if (!outcome.Reason.empty()) outcome.Reason += '\n';
            outcome.Reason += file->string() + ": " + ec.message();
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
    try {
        for (const fs::path& file : paths.ReadOrder) {
            std::error_code ec;
            if (!fs::is_regular_file(file, ec)) continue;
            const auto text = ReadFile(file, kMaxSavedGameBytes);
            std::optional<SavedGame> game;
            if (text) game = ParseSavedGame(*text);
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
            // Kept before anything can be saved over it: a hand edit or a cut copy is not lost.
            fs::path keptAs;
            ec = RenameAside(file, keptAs);
            if (!ec) {
                log << "tessaly: " << file.string() << " could not be read; kept as "
                    << keptAs.string() << '\n';
                continue;
            }
            log << "tessaly: " << file.string() << " could not be read, nor kept aside ("
                << ec.message() << "); no game will be saved over it\n";
            if (paths.WriteTo == file) paths.WriteTo.reset();
            if (paths.Fallback == file) paths.Fallback.reset();
        }
    } catch (...) {
    }
    log.flush();
    return found;
}

}  // namespace tessaly
