#include "save/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <optional>
#include <random>
#include <string>

namespace tessaly {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTemporarySuffix = ".tmp";
// The random part of a temporary file's name: this many lowercase hexadecimal digits.
constexpr size_t kTemporaryRandomDigits = 8;

std::error_code LastError() {
    return {errno, std::generic_category()};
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

}  // namespace

int CreateTemporaryBeside(const fs::path& file, fs::path& temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = TemporaryNameFor(file);
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

std::error_code ReplaceFileAtomically(const fs::path& target, std::string_view contents) {
    try {
        RemoveLeftoverTemporaries(target);
        fs::path temporary;
        const int fd = CreateTemporaryBeside(target, temporary);
        if (fd < 0) return LastError();
        std::error_code ec = TakeOverAttributes(fd, target);
        if (!ec) ec = WriteAll(fd, contents);
        if (!ec && ::fsync(fd) != 0) ec = LastError();
        if (::close(fd) != 0 && !ec) ec = LastError();
        if (!ec && ::rename(temporary.c_str(), target.c_str()) != 0) ec = LastError();
        if (ec) {
            ::unlink(temporary.c_str());
            return ec;
        }
        SyncFolder(FolderOf(target));
        return {};
    } catch (const std::bad_alloc&) {
        return std::make_error_code(std::errc::not_enough_memory);
    } catch (...) {
        return std::make_error_code(std::errc::io_error);
    }
}

}  // namespace tessaly
