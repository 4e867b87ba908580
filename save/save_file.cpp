#include "save/save_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <system_error>

namespace tessaly {

namespace fs = std::filesystem;

namespace {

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

// A name beside `file` that no other save, of this process or another, is using.
fs::path TemporaryNameFor(const fs::path& file) {
    static std::atomic<unsigned> counter{0};
    std::string suffix = ".";
    suffix += std::to_string(::getpid());
    suffix += '-';
    suffix += std::to_string(counter++);
    suffix += ".tmp";
    return fs::path(file).concat(suffix);
}

// Opens a new temporary file beside `file`; -1 when the folder takes none.
int CreateTemporaryBeside(const fs::path& file, fs::path& temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = TemporaryNameFor(file);
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// Makes the rename itself durable; the new file is complete either way, so a failure is no
// reason to report the save as failed.
void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Creates the missing folders of the path, private to the user as state folders should be.
bool CreateFolders(const fs::path& folder) {
    fs::path prefix;
    for (const fs::path& part : folder) {
        prefix /= part;
        if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    std::error_code ec;
    return fs::is_directory(folder, ec);
}

fs::path FolderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

}  // namespace

SaveEnvironment SaveEnvironmentOfProcess() {
    return {EnvironmentValue("XDG_STATE_HOME"), EnvironmentValue("HOME")};
}

namespace {

bool IsUnderUsr(const fs::path& folder) {
    const fs::path normal = folder.lexically_normal();
    auto part = normal.begin();
    return part != normal.end() && *part == "/" && ++part != normal.end() && *part == "usr";
}

}  // namespace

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
    const bool programWritable = !IsUnderUsr(programFolder) && CanCreateFilesIn(programFolder) &&
                                 !fs::is_directory(programFile, ec);

    SavePaths paths;
    if (programWritable) {
        paths.WriteTo = programFile;
        paths.ReadOrder.push_back(programFile);
        if (userFile) paths.ReadOrder.push_back(*userFile);
    } else {
        paths.WriteTo = userFile;
        if (userFile) paths.ReadOrder.push_back(*userFile);
        paths.ReadOrder.push_back(programFile);
    }
    return paths;
}

bool WriteFileAtomically(const fs::path& file, std::string_view contents) {
    try {
        fs::path temporary;
        const int fd = CreateTemporaryBeside(file, temporary);
        if (fd < 0) return false;
        bool ok = WriteAll(fd, contents) && ::fsync(fd) == 0;
        ok = ::close(fd) == 0 && ok;
        ok = ok && ::rename(temporary.c_str(), file.c_str()) == 0;
        if (!ok) {
            ::unlink(temporary.c_str());
            return false;
        }
        SyncFolder(FolderOf(file));
        return true;
    } catch (...) {
        return false;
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

bool SaveGame(const SavedGame& game, RandomSource& random, const SavePaths& paths) {
    try {
        if (!paths.WriteTo || !MeetsSavedGameLimits(game)) return false;
        const std::string text = FormatSavedGame(game, random);
        if (!CreateFolders(FolderOf(*paths.WriteTo))) return false;
        return WriteFileAtomically(*paths.WriteTo, text);
    } catch (...) {
        return false;
    }
}

std::optional<SavedGame> RestoreGame(const SavePaths& paths) {
    try {
        for (const fs::path& file : paths.ReadOrder) {
            std::error_code ec;
            if (!fs::is_regular_file(file, ec)) continue;
            const auto text = ReadFile(file, kMaxSavedGameBytes);
            if (!text) continue;
            if (auto game = ParseSavedGame(*text)) return game;
        }
    } catch (...) {
    }
    return std::nullopt;
}

}  // namespace tessaly
