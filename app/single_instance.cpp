#include "app/single_instance.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QThread>
#include <QWidget>
#include <memory>
#include <string_view>

#include "save/save_file.h"

namespace tessaly {

namespace {

// How long a later copy waits for the holder of the lock to answer.
constexpr int kAnswerWaitMs = 1500;
constexpr std::string_view kRaiseRequest = "raise\n";
constexpr std::string_view kRaisedAnswer = "raised\n";

// The socket that belongs with a lock file, named by a hash of the lock file's canonical path,
// so that every copy finds it.
std::string SocketPathFor(const std::filesystem::path& lockFile) {
    std::error_code ec;
    std::filesystem::path canonical = std::filesystem::canonical(lockFile, ec);
    if (ec) canonical = std::filesystem::absolute(lockFile, ec);
    const std::string hash = QCryptographicHash::hash(QByteArray::fromStdString(canonical.string()),
                                                      QCryptographicHash::Sha256)
                                 .toHex()
                                 .left(20)
                                 .toStdString();
    return LocalSocketPath("tessaly", hash);
}

// The folder of the lock file: the per-user folder may not be there yet.
const std::filesystem::path& WithFolder(const std::filesystem::path& lockFile) {
    if (!lockFile.empty()) CreateSaveFolder(lockFile.parent_path());
    return lockFile;
}

}  // namespace

SingleInstance::SingleInstance(const std::filesystem::path& lockFile, QObject* parent)
    : QObject(parent), lock_(WithFolder(lockFile)) {
    if (lockFile.empty() || !lock_.IsOpen()) return;  // nowhere to lock: play without the guard
    socketPath_ = SocketPathFor(lockFile);

    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (lock_.TryTake()) {
            Listen();
            return;
        }
        const int left = kAnswerWaitMs - static_cast<int>(waited.elapsed());
        if (left <= 0) break;
        // The holder may be between taking the lock and listening, or may just have died.
        const LocalAnswer answer = AskLocalSocket(socketPath_, kRaiseRequest, left);
        if (answer.outcome == LocalAnswer::Answered) {
            if (answer.line != kRaisedAnswer) break;
            answered_ = true;
            return;
        }
        if (answer.outcome == LocalAnswer::Silent) break;
        QThread::msleep(20);
    }
    // The holder is hung: starting is better than a game that cannot be reached.
    lock_.Close();
}

SingleInstance::~SingleInstance() = default;

void SingleInstance::Listen() {
    listener_ = std::make_unique<LocalListener>(socketPath_);
    if (listener_->Fd() < 0) return;
    auto* notifier = new QSocketNotifier(listener_->Fd(), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &SingleInstance::Accept);
}

void SingleInstance::Accept() {
    for (int client; (client = listener_->Accept()) >= 0;)
        Serve(client);
}

void SingleInstance::Serve(int client) {
    auto connection = std::make_shared<LocalConnection>(client);
    auto* notifier = new QSocketNotifier(client, QSocketNotifier::Read, this);
    auto request = std::make_shared<std::string>();
    connect(notifier, &QSocketNotifier::activated, this, [this, notifier, connection, request] {
        const LocalConnection::Read read = connection->ReadSome(*request);
        if (read == LocalConnection::Read::Later) return;
        if (read == LocalConnection::Read::Data && request->find('\n') == std::string::npos &&
            request->size() < 64) {
            return;
        }
        if (*request == kRaiseRequest) {
            Raise();
            connection->Send(kRaisedAnswer);
        }
        notifier->setEnabled(false);
        notifier->deleteLater();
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
