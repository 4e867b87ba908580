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

namespace tessaly {
namespace {

sockaddr_un AddressOf(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof(address.sun_path) - 1);
    return address;
}

}  // namespace

FileLock::FileLock(const std::filesystem::path& file)
    : fd_(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {
    // A lock file in a folder that became read-only can still be locked through a read handle.
    if (fd_ < 0) fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
}

FileLock::~FileLock() {
    Close();
}

bool FileLock::TryTake() {
    return fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
}

void FileLock::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

std::string LocalSocketPath(std::string_view program, std::string_view key) {
    const std::string name = std::string(program) + "-";
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') {
        std::string path = std::string(runtime) + "/" + name + std::string(key);
        if (path.size() < sizeof(sockaddr_un::sun_path)) return path;
    }
    return "/tmp/" + name + std::to_string(::getuid()) + "-" + std::string(key);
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
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            // No socket, or one its dead owner left: nobody is listening (yet).
            if (errno == ENOENT || errno == ECONNREFUSED) return {LocalAnswer::NoListener, {}};
            return {};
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
      fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)) {
    if (fd_ < 0) return;
    // A socket left by a copy that died is no one's: the caller holds the lock that decides.
    ::unlink(path_.c_str());
    const sockaddr_un address = AddressOf(path_);
    if (::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(path_.c_str(), 0600) != 0 || ::listen(fd_, 8) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

LocalListener::~LocalListener() {
    if (fd_ < 0) return;
    ::close(fd_);
    ::unlink(path_.c_str());
}

int LocalListener::Accept() {
    if (fd_ < 0) return -1;
    return ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
}

}  // namespace tessaly
