#include "save/save_paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/translation.h"
#include "save/atomic_file.h"

namespace tessaly {

namespace fs = std::filesystem;

namespace {

class LeftAloneCategory final : public std::error_category {
  public:
    const char* name() const noexcept override { return "tessaly-save"; }
    std::string message(int value) const override {
        switch (static_cast<LeftAlone>(value)) {
            case LeftAlone::ForeignLink:
                // TRANSLATORS: why the game leaves a saved game's file alone, after the file's
                // path and ": ", on the terminal and in the box about a failed save.
                return _("a link another user made in a folder others may write; not followed");
            case LeftAlone::NotAFile:
                return _("not a plain file: a FIFO, a device or a socket");
            case LeftAlone::PlayedElsewhere:
                return _("another copy of the game is playing it");
            case LeftAlone::LockUnopened:
                return _("its lock could not be opened or taken");
        }
        return _("left alone");
    }
};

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

// Whether the link `link` (lstat in `st`) may be followed: see FinalTarget.
bool MayFollow(const fs::path& link, const struct stat& st) {
    if (st.st_uid == ::geteuid()) return true;
    struct stat folder {};
    if (::stat(FolderOf(link).c_str(), &folder) != 0) return false;
    if ((folder.st_mode & (S_IWGRP | S_IWOTH)) == 0) return true;
    return folder.st_uid == st.st_uid;
}

bool IsUnderUsr(const fs::path& folder) {
    const fs::path normal = folder.lexically_normal();
    auto part = normal.begin();
    return part != normal.end() && *part == "/" && ++part != normal.end() && *part == "usr";
}

}  // namespace

std::error_code LeftAloneError(LeftAlone why) {
    static const LeftAloneCategory category;
    return {static_cast<int>(why), category};
}

fs::path FolderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

std::optional<fs::path> FinalTarget(const fs::path& file, std::error_code& ec) {
    fs::path target = file;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            ec.clear();  // a target that is not there yet is written as a new file
            return target;
        }
        if (!MayFollow(target, st)) {
            ec = LeftAloneError(LeftAlone::ForeignLink);
            return std::nullopt;
        }
        const fs::path next = fs::read_symlink(target, ec);
        if (ec) return std::nullopt;
        target = next.is_absolute() ? next : FolderOf(target) / next;
    }
    ec = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    return std::nullopt;
}

std::error_code RefuseSpecialFile(const fs::path& target) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0) return {};
    if (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) return {};
    return LeftAloneError(LeftAlone::NotAFile);
}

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
        if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
            return {errno, std::generic_category()};
        }
    }
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return ec ? ec : std::make_error_code(std::errc::not_a_directory);
    return {};
}

fs::path KeptAsideName(const fs::path& file, int attempt) {
    std::string suffix = ".unreadable";
    if (attempt > 1) {
        suffix += '-';
        suffix += std::to_string(attempt);
    }
    return fs::path(file).concat(suffix);
}

}  // namespace tessaly
