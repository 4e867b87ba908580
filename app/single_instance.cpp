#include "app/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QThread>
#include <QWidget>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "save/save_file.h"

namespace tessaly {

namespace {

// How long a later copy waits for the holder of the lock to answer.
constexpr int kAnswerWaitMs = 1500;
constexpr std::string_view kRaiseRequest = "raise\n";
constexpr std::string_view kRaisedAnswer = "raised\n";

int OpenLockFile(const std::filesystem::path& lockFile) {
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    // A lock file in a folder that became read-only can still be locked through a read handle.
    return fd >= 0 ? fd : ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
}

// The socket that belongs with a lock file: in the user's runtime folder, else in /tmp under
// the user's id; named by a hash of the lock file's canonical path, so every copy finds it.
std::string SocketPathFor(const std::filesystem::path& lockFile) {
    std::error_code ec;
    std::filesystem::path canonical = std::filesystem::canonical(lockFile, ec);
    if (ec) canonical = std::filesystem::absolute(lockFile, ec);
    const std::string hash = QCryptographicHash::hash(QByteArray::fromStdString(canonical.string()),
                                                      QCryptographicHash::Sha256)
                                 .toHex()
                                 .left(20)
                                 .toStdString();
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') {
        std::string path = std::string(runtime) + "/tessaly-" + hash;
        if (path.size() < sizeof(sockaddr_un::sun_path)) return path;
    }
    return "/tmp/tessaly-" + std::to_string(::getuid()) + "-" + hash;
}

sockaddr_un AddressOf(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof(address.sun_path) - 1);
    return address;
}

}  // namespace

SingleInstance::SingleInstance(const std::filesystem::path& lockFile, QObject* parent)
    : QObject(parent) {
    if (lockFile.empty()) return;
    CreateSaveFolder(lockFile.parent_path());  // the per-user folder may not be there yet
    lockFd_ = OpenLockFile(lockFile);
    if (lockFd_ < 0) return;  // nowhere to lock: play without the guard
    socketPath_ = SocketPathFor(lockFile);

    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (::flock(lockFd_, LOCK_EX | LOCK_NB) == 0) {
            Listen();
            return;
        }
        const int left = kAnswerWaitMs - static_cast<int>(waited.elapsed());
        if (left <= 0) break;
        // The holder may be between taking the lock and listening, or may just have died.
        const Answer answer = AskHolderToRaise(left);
        if (answer == Answer::Raised) {
            answered_ = true;
            return;
        }
        if (answer == Answer::Silent) break;
        QThread::msleep(20);
    }
    // The holder is hung: starting is better than a game that cannot be reached.
    ::close(lockFd_);
    lockFd_ = -1;
}

SingleInstance::~SingleInstance() {
    if (listenFd_ >= 0) {
        ::close(listenFd_);
        ::unlink(socketPath_.c_str());
    }
    if (lockFd_ >= 0) ::close(lockFd_);
}

SingleInstance::Answer SingleInstance::AskHolderToRaise(int waitMs) const {
    QElapsedTimer waited;
    waited.start();
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return Answer::Silent;
    const auto answer = [&] {
        const sockaddr_un address = AddressOf(socketPath_);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            // No socket, or one its dead owner left: the holder is not listening (yet).
            return errno == ENOENT || errno == ECONNREFUSED ? Answer::NoServer : Answer::Silent;
        }
        if (::send(fd, kRaiseRequest.data(), kRaiseRequest.size(), MSG_NOSIGNAL) !=
            static_cast<ssize_t>(kRaiseRequest.size())) {
            return Answer::Silent;
        }
        std::string reply;
        while (reply.find('\n') == std::string::npos) {
            pollfd readable{fd, POLLIN, 0};
            const int left = waitMs - static_cast<int>(waited.elapsed());
            if (left <= 0 || ::poll(&readable, 1, left) <= 0) return Answer::Silent;
            char buffer[64];
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) return Answer::Silent;
            reply.append(buffer, static_cast<size_t>(n));
        }
        return reply == kRaisedAnswer ? Answer::Raised : Answer::Silent;
    }();
    ::close(fd);
    return answer;
}

void SingleInstance::Listen() {
    listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listenFd_ < 0) return;
    // A socket left by a copy that died is no one's: this copy holds the lock.
    ::unlink(socketPath_.c_str());
    const sockaddr_un address = AddressOf(socketPath_);
    if (::bind(listenFd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(socketPath_.c_str(), 0600) != 0 || ::listen(listenFd_, 8) != 0) {
        ::close(listenFd_);
        listenFd_ = -1;
        return;
    }
    auto* notifier = new QSocketNotifier(listenFd_, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &SingleInstance::Accept);
}

void SingleInstance::Accept() {
    for (int client;
         (client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0;) {
        Serve(client);
    }
}

void SingleInstance::Serve(int client) {
    auto* notifier = new QSocketNotifier(client, QSocketNotifier::Read, this);
    auto request = std::make_shared<std::string>();
    connect(notifier, &QSocketNotifier::activated, this, [this, notifier, client, request] {
        char buffer[64];
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
        if (n > 0) request->append(buffer, static_cast<size_t>(n));
        if (n > 0 && request->find('\n') == std::string::npos && request->size() < 64) return;
        if (*request == kRaiseRequest) {
            Raise();
            ::send(client, kRaisedAnswer.data(), kRaisedAnswer.size(), MSG_NOSIGNAL);
        }
        notifier->setEnabled(false);
        notifier->deleteLater();
        ::close(client);
    });
}

void SingleInstance::Raise() {
    if (!window_) return;
    if (window_->isMinimized()) {
        window_->showNormal();
    } else {
        window_->show();
    }
    window_->raise();
    window_->activateWindow();
}

}  // namespace tessaly
