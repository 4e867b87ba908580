#pragma once

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QObject>
#include <functional>

#include "platform/posix/ending_signals.h"
#include "platform/posix/watch_thread.h"

class QSocketNotifier;

namespace tessaly {

class GameKeeper;

// The program's application object. A request to quit it (the desktop session's Die, or the
// program's own) runs beforeQuit first, while every window is still there.
class GameApplication final : public QApplication {
  public:
    GameApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    std::function<void()> beforeQuit;

  protected:
    bool event(QEvent* event) override;
};

// The ways a session ends besides the window's own close, each of which saves the game:
// SIGTERM, SIGHUP, SIGINT and SIGQUIT (saved, then the process ends by that signal, with no core
// file); the desktop session asking for data to be saved (answered with whether it was) and
// telling the program to quit (saved, and with the question about a failed save open, that save
// tried once more); the window destroyed by another client (saved, then the program quits); and
// the process exiting under the game, as the toolkit does when the display connection is lost
// (the last state the game knew is saved). Every one of them that the process lives to see
// removes the socket later copies ask on. Each of them ends the game through its keeper. The
// signals are heard on `watch`'s thread, which wakes this one only when one came (on a system
// that gives no thread, through a notifier of this thread's). One per process, made before the
// window loads and kept until after the event loop ends.
class SessionEnd final : public QObject, public QAbstractNativeEventFilter {
  public:
    SessionEnd(GameKeeper& keeper, QWidget& window, WatchThread& watch);
    ~SessionEnd() override;
    SessionEnd(const SessionEnd&) = delete;
    SessionEnd& operator=(const SessionEnd&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  private:
    void EndBySignal(int signal);

    GameKeeper& keeper_;
    QWidget& window_;
    WatchThread& watch_;
    EndingSignals endingSignals_;
    QSocketNotifier* signals_ = nullptr;
};

}  // namespace tessaly
