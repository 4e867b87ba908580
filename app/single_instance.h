#pragma once

#include <QObject>
#include <QPointer>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/posix/local_socket.h"

class QWidget;

namespace tessaly {

// One running copy per save file. The first copy holds an flock on the lock file for its whole
// life (the kernel lets go when the process dies, SIGKILL included) and answers a later copy on
// a Unix socket by bringing its window to the front; the later copy then exits. A holder that
// does not answer within about a second and a half (hung) does not keep the later copy from
// starting.
class SingleInstance final : public QObject {
  public:
    explicit SingleInstance(const std::filesystem::path& lockFile, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Another copy holds the lock and has raised its window: this one should exit at once,
    // changing nothing.
    bool AnotherCopyAnswered() const { return answered_; }

    // From now on a later copy's request shows this window normal, raised and active.
    void RaiseOnRequest(QWidget* window) { window_ = window; }

  private:
    void Listen();
    void Accept();
    void Serve(int client);
    void Raise();

    FileLock lock_;
    std::unique_ptr<LocalListener> listener_;
    bool answered_ = false;
    std::string socketPath_;
    QPointer<QWidget> window_;
};

}  // namespace tessaly
