#include "app/single_instance.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QThread>
#include <QWidget>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

#include "platform/translation.h"
#include "save/save_paths.h"

namespace tessaly {

namespace {

// How long a later copy waits for the holder of the lock to answer.
constexpr int kAnswerWaitMs = 1500;
constexpr std::string_view kRaiseRequest = "raise\n";
constexpr std::string_view kRaisedAnswer = "raised\n";
// Copies that ask say so at once: the holder serves a few at a time, drops each after
// kClientWaitMs without its request or at anything else, and leaves the rest queued in the
// kernel.
constexpr int kMaxClients = 4;
// After an accept that failed for want of descriptors or memory, before the next one.
constexpr int kAcceptPauseMs = 250;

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

SingleInstance::SingleInstance(const std::filesystem::path& lockFile, WatchThread& watch,
                               int clientWaitMs)
    : watch_(watch), lock_(WithFolder(lockFile)), lockFile_(lockFile) {
    if (lockFile.empty()) return;  // nowhere to save, so nothing to guard
    if (!lock_.IsOpen()) {
        const std::string unguarded =
            // TRANSLATORS: on the terminal after "tessaly: ": %1 the lock file beside the saved
            // game, %2 why it could not be opened.
            Fill(_("%1: %2; playing without the guard against a second copy"),
                 {lockFile.string(), std::strerror(lock_.OpenError())});
        std::fprintf(stderr, "tessaly: %s\n", unguarded.c_str());
        return;
    }
    socketPath_ = SocketPathFor(lockFile);

    QElapsedTimer waited;
    waited.start();
    bool askedFirst = socketPath_.empty();
    for (;;) {
        if (lock_.TryTake()) {
            if (askedFirst) {
                holding_ = true;
                Listen(clientWaitMs);
                return;
            }
            // Free, yet a copy may be playing whose lock file was removed or replaced: let go,
            // so that it can take this file, and ask it once. Nobody listening costs a failed
            // connect.
            askedFirst = true;
            lock_.Release();
            const LocalAnswer answer = AskLocalSocket(socketPath_, kRaiseRequest, kAnswerWaitMs);
            if (answer.outcome == LocalAnswer::Answered && answer.line == kRaisedAnswer) {
                anotherCopy_ = true;
                return;
            }
            continue;
        }
        const int left = kAnswerWaitMs - static_cast<int>(waited.elapsed());
        if (left <= 0) break;
        // The holder may be between taking the lock and listening, its queue may be full, or it
        // may just have died and let go of the lock.
        if (!socketPath_.empty()) {
            const LocalAnswer answer = AskLocalSocket(socketPath_, kRaiseRequest, left);
            if (answer.outcome == LocalAnswer::Answered && answer.line == kRaisedAnswer) {
                anotherCopy_ = true;
                return;
            }
        }
        QThread::msleep(20);
    }
    // Stopped, hung or out of reach, the holder still plays the file: this copy leaves it be.
    anotherCopy_ = true;
    // TRANSLATORS: on the terminal after "tessaly: "; %1 is the folder of the saved game.
    const std::string elsewhere = Fill(_("another copy is playing the game of %1 but did not come "
                                         "to the front; this one ends without touching it"),
                                       {lockFile.parent_path().string()});
    std::fprintf(stderr, "tessaly: %s\n", elsewhere.c_str());
}

SingleInstance::~SingleInstance() {
    // The listener goes with this object: the watch lets go of it first.
    if (listener_) watch_.StopServing();
}

void SingleInstance::Listen(int clientWaitMs) {
    listener_ = std::make_unique<LocalListener>(socketPath_);
    if (listener_->Fd() < 0) return;
    watch_.Serve({.Listener = listener_.get(),
                  .Request = std::string(kRaiseRequest),
                  .MaxClients = kMaxClients,
                  .ClientWaitMs = clientWaitMs,
                  .AcceptPauseMs = kAcceptPauseMs,
                  // On the watch's thread: the answer is this thread's, in its turn.
                  .Requested = [this](uint64_t client) {
                      QMetaObject::invokeMethod(
                          this, [this, client] { Requested(client); }, Qt::QueuedConnection);
                  }});
}

void SingleInstance::Requested(uint64_t client) {
    // Only the holder of the lock comes to the front: one whose lock another copy took leaves
    // the asking copy to find that one.
    if (KeepLock()) {
        Raise();
        watch_.Answer(client, std::string(kRaisedAnswer));
    } else {
        watch_.Answer(client, {});
    }
}

bool SingleInstance::KeepLock() {
    if (lost_) return false;
    if (!holding_ || lock_.StillAtItsPath()) return true;
    switch (lock_.TakeAgain()) {
        case FileLock::Again::Taken:
            // TRANSLATORS: on the terminal after "tessaly: "; %1 is the lock file beside the
            // saved game.
            std::fprintf(stderr, "tessaly: %s\n",
                         Fill(_("%1 was removed or replaced while this copy played; it is this "
                                "copy's lock again"),
                              {lockFile_.string()})
                             .c_str());
            return true;
        case FileLock::Again::CannotOpen:
            // No copy can have taken a file that cannot be opened: asked again at the next turn.
            return true;
        case FileLock::Again::TakenElsewhere:
            break;
    }
    lost_ = true;
    // TRANSLATORS: on the terminal after "tessaly: "; %1 is the lock file beside the saved game.
    const std::string lost = Fill(_("%1 was removed or replaced while this copy played, and "
                                    "another copy took it; this copy's game will not be saved "
                                    "over that one's"),
                                  {lockFile_.string()});
    std::fprintf(stderr, "tessaly: %s\n", lost.c_str());
    return false;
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
