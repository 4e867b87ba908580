#include "window/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QWidget>

#include "save/save_file.h"

namespace tessaly {

namespace {

// How long a later copy waits for the holder of the lock to answer.
constexpr int kAnswerWaitMs = 1500;
constexpr QByteArrayView kRaiseRequest = "raise\n";
constexpr QByteArrayView kRaisedAnswer = "raised\n";

int OpenLockFile(const std::filesystem::path& lockFile) {
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    // A lock file in a folder that became read-only can still be locked through a read handle.
    return fd >= 0 ? fd : ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
}

}  // namespace

QString SingleInstance::ServerNameFor(const std::filesystem::path& lockFile) {
    std::error_code ec;
    std::filesystem::path canonical = std::filesystem::canonical(lockFile, ec);
    if (ec) canonical = std::filesystem::absolute(lockFile, ec);
    const QByteArray hash = QCryptographicHash::hash(QByteArray::fromStdString(canonical.string()),
                                                     QCryptographicHash::Sha256)
                                .toHex()
                                .left(20);
    return QStringLiteral("tessaly-") + QString::fromLatin1(hash);
}

SingleInstance::SingleInstance(const std::filesystem::path& lockFile, QObject* parent)
    : QObject(parent) {
    if (lockFile.empty()) return;
    CreateSaveFolder(lockFile.parent_path());  // the per-user folder may not be there yet
    lockFd_ = OpenLockFile(lockFile);
    if (lockFd_ < 0) return;  // nowhere to lock: play without the guard
    serverName_ = ServerNameFor(lockFile);

    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (::flock(lockFd_, LOCK_EX | LOCK_NB) == 0) {
            locked_ = true;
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
    delete server_;
    if (lockFd_ >= 0) ::close(lockFd_);
}

SingleInstance::Answer SingleInstance::AskHolderToRaise(int waitMs) {
    QElapsedTimer waited;
    waited.start();
    const auto left = [&] { return std::max(1, waitMs - static_cast<int>(waited.elapsed())); };
    QLocalSocket socket;
    socket.connectToServer(serverName_);
    if (!socket.waitForConnected(left())) return Answer::NoServer;
    socket.write(kRaiseRequest.data(), kRaiseRequest.size());
    while (!socket.canReadLine()) {
        if (waited.elapsed() >= waitMs || !socket.waitForReadyRead(left())) return Answer::Silent;
    }
    return socket.readLine() == kRaisedAnswer ? Answer::Raised : Answer::Silent;
}

void SingleInstance::Listen() {
    server_ = new QLocalServer();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left by a copy that died is no one's: this copy holds the lock.
    QLocalServer::removeServer(serverName_);
    if (!server_->listen(serverName_)) {
        delete server_;
        server_ = nullptr;
        return;
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection())
            Serve(socket);
    });
}

void SingleInstance::Serve(QLocalSocket* socket) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    const auto answer = [this, socket] {
        if (!socket->canReadLine()) return;
        if (socket->readLine() == kRaiseRequest) {
            Raise();
            socket->write(kRaisedAnswer.data(), kRaisedAnswer.size());
            socket->flush();
        }
        socket->disconnectFromServer();
    };
    connect(socket, &QLocalSocket::readyRead, this, answer);
    answer();  // the request may have come with the connection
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
