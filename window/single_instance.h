#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <filesystem>

class QLocalServer;
class QLocalSocket;
class QWidget;

namespace tessaly {

// One running copy per save file. The first copy holds an flock on the lock file for its whole
// life (the kernel lets go when the process dies, SIGKILL included) and answers a later copy on
// a local socket by bringing its window to the front; the later copy then exits. A holder that
// does not answer within about a second (hung) does not keep the later copy from starting.
class SingleInstance final : public QObject {
  public:
    explicit SingleInstance(const std::filesystem::path& lockFile, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Another copy holds the lock and has raised its window: this one should exit at once,
    // changing nothing.
    bool AnotherCopyAnswered() const { return answered_; }

    // Whether this copy holds the lock (false when another holds it or no lock file can be had).
    bool HoldsLock() const { return locked_; }

    // From now on a later copy's request shows this window normal, raised and active.
    void RaiseOnRequest(QWidget* window) { window_ = window; }

    // The local socket name that belongs with a lock file.
    static QString ServerNameFor(const std::filesystem::path& lockFile);

  private:
    enum class Answer { Raised, NoServer, Silent };
    Answer AskHolderToRaise(int waitMs);
    void Listen();
    void Serve(QLocalSocket* socket);
    void Raise();

    int lockFd_ = -1;
    bool locked_ = false;
    bool answered_ = false;
    QString serverName_;
    QLocalServer* server_ = nullptr;
    QPointer<QWidget> window_;
};

}  // namespace tessaly
