#pragma once

#include <QObject>
#include <QPointer>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/posix/local_socket.h"
#include "platform/posix/watch_thread.h"

class QWidget;

namespace tessaly {

// One running copy per save file, decided by the lock alone. The first copy holds an flock on
// the lock file for its whole life (the kernel lets go when the process dies, SIGKILL included);
// no other copy ever plays, and so writes, that file meanwhile. A later copy asks the holder on
// a Unix socket to bring its window to the front and exits, answered or not: a holder that is
// stopped, busy or cannot be reached on its socket still holds the lock.
//
// A lock file removed or replaced under the holder is free for anyone: a copy that finds it free
// lets go of it again and first asks on the socket, and a holder, asked, takes the file now at
// the path before it answers. The holder checks the same before every save (KeepLock).
//
// The socket is served on `watch`'s thread, a few copies at a time: this thread hears of a copy
// only once its whole request has come, and pays nothing for the socket meanwhile.
class SingleInstance final : public QObject {
  public:
    // How long a later copy's connection may take to send its request before it is dropped.
    static constexpr int kClientWaitMs = 1000;

    SingleInstance(const std::filesystem::path& lockFile, WatchThread& watch,
                   int clientWaitMs = kClientWaitMs);
    ~SingleInstance() override;

    // Another copy holds the lock: this one must exit at once, changing nothing. When that copy
    // did not answer, a line on stderr has said so.
    bool AnotherCopyPlays() const { return anotherCopy_; }

    // From now on a later copy's request shows this window normal, raised and active.
    void RaiseOnRequest(QWidget* window) { window_ = window; }

    // Whether this copy still holds the lock of the file it plays. A lock file removed or
    // replaced meanwhile is taken again, with a line on stderr; once another copy has taken it
    // first, false for the rest of the run (also said on stderr, once). True for a copy that
    // plays without the guard: there is nothing to keep.
    bool KeepLock();

  private:
    void Listen(int clientWaitMs);
    // A later copy asked: this window comes to the front while this copy holds the lock.
    void Requested(uint64_t client);
    void Raise();

    WatchThread& watch_;
    FileLock lock_;
    std::unique_ptr<LocalListener> listener_;
    bool anotherCopy_ = false;
    bool holding_ = false;
    bool lost_ = false;
    std::filesystem::path lockFile_;
    std::string socketPath_;
    QPointer<QWidget> window_;
};

}  // namespace tessaly
