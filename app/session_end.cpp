#include "app/session_end.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <cstdio>
#include <cstdlib>

#include "app/game_keeper.h"
#include "platform/posix/local_socket.h"
#include "platform/xcb/window_events.h"

namespace tessaly {
namespace {

GameKeeper* watchedKeeper = nullptr;
WatchThread* watchThread = nullptr;
QtMessageHandler previousMessageHandler = nullptr;

// Runs inside exit(), which the toolkit calls when the display connection breaks, and before a
// fatal message aborts: no destructor runs after it.
extern "C" void SaveAtExit() {
    // Nothing more is handed to a program that is going.
    if (watchThread) watchThread->Stop();
    if (watchedKeeper) watchedKeeper->SaveBeforeExit();
    RemoveListenerFilesNow();
}

// A fatal message aborts the process next: what the game knew is saved first.
void SaveOnFatalMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) SaveAtExit();
    if (previousMessageHandler) {
        previousMessageHandler(type, context, text);
    } else {
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
    }
}

}  // namespace

bool GameApplication::event(QEvent* event) {
    if (event->type() == QEvent::Quit && beforeQuit) beforeQuit();
    return QApplication::event(event);
}

SessionEnd::SessionEnd(GameKeeper& keeper, QWidget& window, WatchThread& watch)
    : keeper_(keeper), window_(window), watch_(watch) {
    if (endingSignals_.ReadEnd() >= 0 && watch_.Running()) {
        // On the watch's thread: the game ends on this one, in its turn.
        watch_.Watch(endingSignals_.ReadEnd(), [this] {
            if (const std::optional<int> signal = endingSignals_.Take()) {
                QMetaObject::invokeMethod(
                    this, [this, number = *signal] { EndBySignal(number); }, Qt::QueuedConnection);
            }
        });
    } else if (endingSignals_.ReadEnd() >= 0) {
        signals_ = new QSocketNotifier(endingSignals_.ReadEnd(), QSocketNotifier::Read, this);
        connect(signals_, &QSocketNotifier::activated, this, [this] {
            if (const std::optional<int> signal = endingSignals_.Take()) EndBySignal(*signal);
        });
    }

    // The session manager may still cancel the logout: save, and go on playing. A save that
    // failed is answered as one: the session's end is then cancelled, where the session lets the
    // game say so.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        if (!keeper_.SaveCopy()) manager.cancel();
    });
    // The session manager's Die, or a quit of the program's own: the game ends as at any
    // session's end, before the windows are closed. A save the player is being asked about is
    // tried once more; then the window lets itself be closed.
    if (auto* application = dynamic_cast<GameApplication*>(QCoreApplication::instance())) {
        application->beforeQuit = [this] { keeper_.Quitting(); };
    }

    QCoreApplication::instance()->installNativeEventFilter(this);

    watchedKeeper = &keeper;
    watchThread = &watch;
    static const bool registered = std::atexit(SaveAtExit) == 0;
    (void)registered;
    previousMessageHandler = qInstallMessageHandler(SaveOnFatalMessage);
}

SessionEnd::~SessionEnd() {
    // Nothing is handed to this object any more, and the watch and the notifier let go of the
    // pipe before it closes with the caught signals.
    watch_.StopWatching(endingSignals_.ReadEnd());
    delete signals_;
    if (auto* application = dynamic_cast<GameApplication*>(QCoreApplication::instance())) {
        application->beforeQuit = nullptr;
    }
    qInstallMessageHandler(previousMessageHandler);
    watchedKeeper = nullptr;
    watchThread = nullptr;
}

void SessionEnd::EndBySignal(int signal) {
    keeper_.End(SaveFailureReport::ToStderr);
    // Raised again, the signal ends the process before any destructor could remove it.
    RemoveListenerFilesNow();
    EndProcessBy(signal);
}

bool SessionEnd::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    if (!IsDestroyOf(message, window_.internalWinId())) return false;
    // Another client destroyed the window: nothing is left to play in, so save and quit.
    QMetaObject::invokeMethod(
        this,
        [this] {
            keeper_.End(SaveFailureReport::ToStderr);
            QCoreApplication::quit();
        },
        Qt::QueuedConnection);
    return false;
}

}  // namespace tessaly
