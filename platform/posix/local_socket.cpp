#include "platform/posix/local_socket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <vector>

namespace tessaly {
namespace {

sockaddr_un AddressOf(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof(address.sun_path) - 1);
    return address;
}

// Whether `folder` is a folder of this user's that nobody else may write in.
bool IsPrivateFolder(const std::string& folder) {
    struct stat st {};
    return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

int OpenLockFile(const std::filesystem::path& file) {
    // O_NOFOLLOW: a dangling link in its place must not make a file wherever it points. Non-
    // blocking, so that a FIFO in its place cannot hold up the start.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    // A lock file in a folder that became read-only, or one a link leads to, can still be locked
    // through a read handle; this open creates nothing.
    if (fd < 0) fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    return fd;
}

// The listeners open in this process, whose socket files an abrupt ending removes.
std::vector<LocalListener*>& OpenListeners() {
    static std::vector<LocalListener*> listeners;
    return listeners;
}

}  // namespace

FileLock::FileLock(const std::filesystem::path& file) : file_(file), fd_(OpenLockFile(file)) {
    if (fd_ < 0) openError_ = errno;
}

FileLock::~FileLock() {
    Close();
}

bool FileLock::TryTake() {
    return fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
}

void FileLock::Release() {
    if (fd_ >= 0) ::flock(fd_, LOCK_UN);
}

void FileLock::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool FileLock::StillAtItsPath() const {
    struct stat open {};
    if (fd_ < 0 || ::fstat(fd_, &open) != 0) return true;
    struct stat there {};
    if (::stat(file_.c_str(), &there) != 0) return errno != ENOENT && errno != ENOTDIR;
    return there.st_dev == open.st_dev && there.st_ino == open.st_ino;
}

FileLock::Again FileLock::TakeAgain() {
    const int fd = OpenLockFile(file_);
    if (fd < 0) return Again::CannotOpen;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool elsewhere = errno == EWOULDBLOCK;
        ::close(fd);
        return elsewhere ? Again::TakenElsewhere : Again::CannotOpen;
    }
    Close();
    fd_ = fd;
    return Again::Taken;
}

std::string LocalSocketPath(std::string_view program, std::string_view key) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/' && IsPrivateFolder(runtime)) {
        std::string path =
            std::string(runtime) + "/" + std::string(program) + "-" + std::string(key);
        if (path.size() < sizeof(sockaddr_un::sun_path)) return path;
    }
    // In /tmp anyone may take a name first: only a folder this user made and alone may write in
    // keeps the socket the user's.
    const std::string folder = "/tmp/" + std::string(program) + "-" + std::to_string(::getuid());
    ::mkdir(folder.c_str(), 0700);
    if (!IsPrivateFolder(folder)) return {};
    return folder + "/" + std::string(key);
}

LocalAnswer AskLocalSocket(const std::string& path, std::string_view request, int waitMs) {
    const auto start = std::chrono::steady_clock::now();
    const auto waited = [&start] {
        return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::steady_clock::now() - start)
                                    .count());
    };
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return {};
    const auto answer = [&]() -> LocalAnswer {
        const sockaddr_un address = AddressOf(path);
        // Nobody listening (yet), a queue full of other connections, or something else at the
        // path: whoever asks may try again.
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            return {LocalAnswer::NoListener, {}};
        }
        if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) !=
            static_cast<ssize_t>(request.size())) {
            return {};
        }
        std::string reply;
        while (reply.find('\n') == std::string::npos) {
            pollfd readable{fd, POLLIN, 0};
            const int left = waitMs - waited();
            if (left <= 0 || ::poll(&readable, 1, left) <= 0) return {};
            char buffer[64];
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) return {};
            reply.append(buffer, static_cast<size_t>(n));
        }
        return {LocalAnswer::Answered, std::move(reply)};
    }();
    ::close(fd);
    return answer;
}

LocalConnection::~LocalConnection() {
    ::close(fd_);
}

LocalConnection::Read LocalConnection::ReadSome(std::string& into) {
    char buffer[64];
    const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return Read::Later;
    if (n <= 0) return Read::Closed;
    into.append(buffer, static_cast<size_t>(n));
    return Read::Data;
}

void LocalConnection::Send(std::string_view data) {
    ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
}

LocalListener::LocalListener(std::string path)
    : path_(std::move(path)),
      fd_(path_.empty() ? -1 : ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)) {
    if (fd_ < 0) return;
    // A socket left by a copy that died is no one's: the caller holds the lock that decides.
    // Anything else there stays, and the bind fails.
    struct stat st {};
    if (::lstat(path_.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) ::unlink(path_.c_str());
    const sockaddr_un address = AddressOf(path_);
    if (::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd_);
        fd_ = -1;
        return;
    }
    // Room for many copies started at once, each asking once: the kernel keeps the queue.
    if (::lstat(path_.c_str(), &st) != 0 || ::chmod(path_.c_str(), 0600) != 0 ||
        ::listen(fd_, 64) != 0) {
        ::close(fd_);
        ::unlink(path_.c_str());
        fd_ = -1;
        return;
    }
    device_ = st.st_dev;
    inode_ = st.st_ino;
    OpenListeners().push_back(this);
}

LocalListener::~LocalListener() {
    if (fd_ < 0) return;
    std::erase(OpenListeners(), this);
    ::close(fd_);
    RemoveFile();
}

void LocalListener::RemoveFile() {
    // Another copy that took the lock over may have bound its own socket at the path.
    struct stat st {};
    if (inode_ != 0 && ::lstat(path_.c_str(), &st) == 0 && st.st_dev == device_ &&
        st.st_ino == inode_) {
        ::unlink(path_.c_str());
    }
    inode_ = 0;
}

void RemoveListenerFilesNow() {
    for (LocalListener* listener : OpenListeners())
        listener->RemoveFile();
}

int LocalListener::Accept(int& error) {
    error = 0;
    if (fd_ < 0) return -1;
    for (;;) {
        const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (client >= 0) return client;
        // A connection that went before it was taken, or a signal: the next one may be there.
        if (errno == EINTR || errno == ECONNABORTED) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) error = errno;
        return -1;
    }
}

}  // namespace tessaly
